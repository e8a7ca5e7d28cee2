/*
 * Copies the caption to the shown text and treats & as a marker. "&&" shows one &, and & before a
 * character removes the marker and records that character as underlined. An & at the very end is
 * kept as it is.
 */
#include "toolkit/desktop/AcceleratorCaption.h"

#include <cctype>

#include "toolkit/Utf8.h"

namespace tarvo::toolkit::desktop {

AcceleratorCaption ParseAccelerator(std::string_view caption) {
  AcceleratorCaption out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    char c = caption[i];
    if (c != '&' || i + 1 >= caption.size()) {
      out.text += c;
      continue;
    }
    ++i;
    if (caption[i] == '&') {
      out.text += '&';
      continue;
    }
    // Only the first marked character counts; later marks just disappear.
    std::size_t start = i;
    std::size_t next = i;
    // The marked character may be several bytes long, and its length is found so that the
    // underline covers the whole character.
    NextCodePoint(caption, next);
    if (out.underline == std::string::npos) {
      out.underline = out.text.size();
      out.underlineLength = next - start;
      unsigned char ch = static_cast<unsigned char>(caption[start]);
      // Only a single-byte letter or digit becomes the key. "&Ä" is underlined but gets no key.
      if (next - start == 1 && std::isalnum(ch)) out.key = static_cast<char>(std::tolower(ch));
    }
    out.text.append(caption.substr(start, next - start));
    // The loop's own increment then moves past the marked character.
    i = next - 1;
  }
  return out;
}

}  // namespace tarvo::toolkit::desktop
