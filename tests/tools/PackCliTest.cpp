// Runs the real tarvo-pack program: refusals leave no output, packages
// round-trip, and a packed program reads its own block. A packed program is
// run as tarvo-sim against a simulated drive, never as tarvo, which would
// reach the machine's drives and open its windows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "BlockLocator.h"
#include "TempFolder.h"
#include "package/ImageDigest.h"
#include "package/PackageBlock.h"
#include "package/Sha256.h"
#include "package/ShippedPackage.h"

namespace tarvo::pack {
namespace {

namespace fs = std::filesystem;

// Outcome of one child run. `status` is the exit code when the process exited normally and -1
// otherwise. `out` and `err` are everything it wrote to standard output and standard error.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// Quotes one argument for the POSIX shell that std::system starts. Each embedded single quote is
// closed, escaped and reopened, so it's becomes 'it'\''s' and no character in a path or JSON text
// is read by the shell.
std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Reads a whole file in binary mode, so the bytes come back unchanged for exact comparisons with
// images and error messages.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets its own TempFolder. Every Exec call writes its captured output to the same two
// file names in it, so a Result holds the only copy of a run's output once the next run starts.
class PackCliTest : public ::testing::Test {
 protected:
  // Joins the quoted program and arguments into one shell command, redirects both streams into the
  // folder, runs it to completion and reads the streams back. A run that ends by a signal reports
  // status -1 rather than an exit code.
  Result Exec(const std::string& program, const std::vector<std::string>& args) {
    std::string command = Quote(program);
    // ' ' + ..., not " " + ...: GCC 12 at -O3 warns falsely that a string
    // literal + a temporary string copies overlapping memory (-Wrestrict).
    for (const std::string& a : args) command += ' ' + Quote(a);
    // The `>` and `2>` redirections truncate these files, so output from an earlier run never
    // leaks into this one.
    const fs::path out = folder / "stdout.txt";
    const fs::path err = folder / "stderr.txt";
    command += " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    // std::system returns a wait status, not the exit code, hence the WIFEXITED and WEXITSTATUS
    // decoding below.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
  }
  // Runs the tarvo-pack program at the path the build supplies in TARVO_PACK_EXE.
  Result Pack(const std::vector<std::string>& args) { return Exec(TARVO_PACK_EXE, args); }

  // Writes package.json and packs the tarvo program with it.
  Result PackTarvo(const std::string& json, const fs::path& output) {
    // This overwrites any package.json an earlier step wrote. The call below then uses the "write
    // PROGRAM DESCRIPTION OUTPUT" form.
    folder.Write("package.json", json);
    return Pack({"write", TARVO_EXE, (folder / "package.json").string(), output.string()});
  }

  // Scratch directory that holds descriptions, images, packed programs and captured output for one
  // test.
  test::TempFolder folder;
};

// The built program must contain exactly one block that FindBlocks recognises, and its bytes must
// equal those WriteShippedPackage produces. In other words, the program ships the default block
// untouched.
TEST_F(PackCliTest, TheTarvoProgramCarriesExactlyOneShippedBlock) {
  const std::vector<std::uint8_t> program = test::ReadBytes(TARVO_EXE);
  const std::vector<std::size_t> found = FindBlocks(program);
  ASSERT_EQ(found.size(), 1u);
  // A buffer of one whole block, filled with the shipped contents for the byte-for-byte comparison
  // below.
  std::vector<std::uint8_t> shipped(kPackageBlockSize);
  WriteShippedPackage(shipped.data());
  EXPECT_TRUE(std::equal(shipped.begin(), shipped.end(), program.begin() + found[0]));
  // As built, the program carries no firmware: only tarvo-pack puts images in.
  const Result inspect = Pack({"inspect", TARVO_EXE, "--json"});
  // An unusable package makes inspect exit with 1, yet the JSON report is still printed on
  // standard output and parsed below.
  EXPECT_EQ(inspect.status, 1) << inspect.err;
  const nlohmann::json report = nlohmann::json::parse(inspect.out);
  EXPECT_EQ(report["usable"], false);
  EXPECT_EQ(report["problem"], "the program holds no package (HOW_MANY_BIN 0)");
  EXPECT_EQ(report["images"].size(), 0u);
  // This build has no drive maker's profile file.
  EXPECT_EQ(report["profile_data"], "placeholder");
  // The text form of inspect states the same verdict in words.
  const Result text = Pack({"inspect", TARVO_EXE});
  EXPECT_NE(text.out.find("Usable: no, the program holds no package"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("Flash profile data: placeholder"), std::string::npos) << text.out;
}

// tarvo-pack write records each image's digest; a block written without any
// record still loads; a stored image changed after packing, or one whose
// record is gone while the other's is there, is refused, by inspect and
// extract as by the program.
TEST_F(PackCliTest, DigestsRecordedAbsentOrMismatching) {
  // Two images of 524288 and 131072 bytes, with different fill patterns so a mix-up between them
  // would show.
  folder.WriteImage("fw1.bin", 524288, 5);
  folder.WriteImage("fw2.bin", 131072, 6);
  folder.Write("package.json", R"({"images": [{"file": "fw1.bin", "new_fw": "B1ZZ"},
                                              {"file": "fw2.bin", "new_fw": "B2ZZ"}]})");
  // --block writes the bare package block instead of a whole program, so the offsets below are
  // relative to the block's start.
  const fs::path bare = folder / "block.bin";
  ASSERT_EQ(Pack({"write", "--block", (folder / "package.json").string(), bare.string()}).status,
            0);
  const std::vector<std::uint8_t> written = test::ReadBytes(bare);
  // No start is given in the description, so image 1 sits at the start of the image area and image
  // 2 directly after its 524288 bytes. Each image's digest record lies at the start of that
  // image's place.
  const std::size_t image2 = kImageAreaOffset + 524288;  // where image 2 is stored
  // One way of altering the packed block, with the expected exit status, the digest verdict
  // reported for each image and the exact problem text.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> change;
    int status;
    const char* digest1;
    const char* digest2;
    const char* problem;  // empty when usable
  } cases[] = {
      {"as written", [](std::vector<std::uint8_t>&) {}, 0, "matches", "matches", ""},
      {"written the old way, without digests",
       [](std::vector<std::uint8_t>& b) {
         // Clearing the record at both image starts makes the block look like one written without
         // digests, which must still load. Clearing only one is refused, as the next case shows.
         std::fill_n(b.begin() + kImageAreaOffset, kImageDigestRecordSize, 0);
         std::fill_n(b.begin() + image2, kImageDigestRecordSize, 0);
       },
       0, "absent", "absent", ""},
      {"only image 2's record removed",
       [&](std::vector<std::uint8_t>& b) {
         // Only image 2 loses its record while image 1 keeps its own. That mix is what the refusal
         // is about.
         std::fill_n(b.begin() + image2, kImageDigestRecordSize, 0);
       },
       1, "matches", "missing",
       "image 2 has no whole digest record where it starts, though the package carries digest "
       "records"},
      {"one byte of image 2 changed after packing",
       [&](std::vector<std::uint8_t>& b) { b[image2 + 70000] ^= 0x01; }, 1, "matches", "mismatch",
       "image 2 differs from the image that was packed"},
      {"a changed byte where the record lies is of no consequence",
       [&](std::vector<std::uint8_t>& b) { b[image2 + kImageDigestRecordSize + 10] ^= 0x01; }, 0,
       "matches", "matches", ""},
  };
  // Each case starts from a fresh copy of the block as written. The copy is saved under the same
  // file name, which replaces the previous case's file.
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block = written;
    c.change(block);
    // Write returns the path it wrote, which is then passed to inspect and extract.
    const fs::path file = folder.Write("changed.bin", block);
    const Result inspect = Pack({"inspect", file.string(), "--json"});
    EXPECT_EQ(inspect.status, c.status) << c.what << ": " << inspect.err;
    const nlohmann::json report = nlohmann::json::parse(inspect.out);
    // The report's usable flag must agree with the exit status: true exactly when the status is 0.
    EXPECT_EQ(report["usable"], c.status == 0) << c.what;
    EXPECT_EQ(report["images"][0]["digest"], c.digest1) << c.what;
    EXPECT_EQ(report["images"][1]["digest"], c.digest2) << c.what;
    // value() gives "" when the report has no problem key. A usable report therefore compares
    // equal to the case's empty problem text.
    EXPECT_EQ(report.value("problem", ""), c.problem) << c.what;
    const fs::path out = folder / "two.bin";
    // The old extracted file is removed first, so the existence check below reflects only this
    // case's extract.
    fs::remove(out);
    const Result extract = Pack({"extract", file.string(), "2", out.string()});
    EXPECT_EQ(extract.status, c.status) << c.what << ": " << extract.err;
    // extract must create its output only when it succeeds.
    EXPECT_EQ(fs::exists(out), c.status == 0) << c.what;
    if (c.status == 0) {
      // Even when the records were cleared, the extracted image 2 equals the original fw2.bin byte
      // for byte.
      EXPECT_TRUE(test::ReadBytes(out) == test::ReadBytes(folder / "fw2.bin")) << c.what;
    }
  }
  // The text report of the unaltered block names the digest verdict in words.
  const Result text = Pack({"inspect", bare.string()});
  EXPECT_NE(text.out.find("recorded digest matches"), std::string::npos) << text.out;
}

// Each bad input to write must exit with 1, print one stderr line naming the problem, and leave
// neither the output file nor any temporary file beside it.
TEST_F(PackCliTest, RefusalsGiveOneErrorLineAndNoOutputFile) {
  // The image sizes are chosen against the limits checked below. 2048 is shorter than 4096. 6244
  // is not a multiple of 2048. Four images of 524288 each would fill the area.
  folder.WriteImage("4k.bin", 4096, 1);
  folder.WriteImage("2k.bin", 2048, 1);
  folder.WriteImage("odd.bin", 6144 + 100, 1);
  folder.WriteImage("512k.bin", 524288, 1);
  std::vector<std::uint8_t> shipped(kPackageBlockSize);
  WriteShippedPackage(shipped.data());
  // Two shipped blocks back to back form a "program" that holds two package blocks.
  std::vector<std::uint8_t> twice = shipped;
  twice.insert(twice.end(), shipped.begin(), shipped.end());
  folder.Write("twice.bin", twice);
  // One image entry, repeated five times to build the "five images" description.
  const std::string four = R"({"file": "4k.bin", "new_fw": "A100"})";
  struct Case {
    const char* what;
    std::string json;
    std::string program;  // empty: the tarvo program
    std::string message;
  } cases[] = {
      {"malformed JSON", "{\n \"title\": \"x\",\n}", "", "malformed JSON: parse error at line 3"},
      {"five images",
       R"({"images": [)" + four + "," + four + "," + four + "," + four + "," + four + "]}", "",
       "more than four images"},
      {"outside the area",
       R"({"images": [{"file": "4k.bin", "new_fw": "A100", "start": 2095104}]})", "",
       "leave the 2 MiB image area"},
      {"overlap",
       R"({"images": [{"file": "512k.bin", "new_fw": "A100"}, {"file": "4k.bin", "new_fw": "A100", "start": 4096}]})",
       "", "overlap"},
      {"shorter than two spans", R"({"images": [{"file": "2k.bin", "new_fw": "A100"}]})", "",
       "shorter than 4096 bytes"},
      {"not whole 2 KB blocks", R"({"images": [{"file": "odd.bin", "new_fw": "A100"}]})", "",
       "not a multiple of 2048 bytes"},
      {"NEW_FW of three", R"({"images": [{"file": "4k.bin", "new_fw": "A10"}]})", "",
       "NEW_FW must be exactly four characters"},
      {"text too long", R"({"date": "2004/06/18 12:00"})", "", "date: "},
      {"rule field too long",
       R"({"images": [{"file": "4k.bin", "new_fw": "A100", "rules": [{"product": "CD-RW  QMZ418T   X"}]}]})",
       "", "images[0].rules[0].product"},
      {"program without block", "{}", TARVO_PACK_EXE, "holds no package block"},
      {"program with two blocks", "{}", (folder / "twice.bin").string(), "holds 2 package blocks"},
      {"unreadable image", R"({"images": [{"file": "gone.bin", "new_fw": "A100"}]})", "",
       "cannot read"},
  };
  // Every case rewrites package.json. An empty program field means the real tarvo program is
  // packed.
  for (const Case& c : cases) {
    const fs::path output = folder / "out.exe";
    folder.Write("package.json", c.json);
    const Result run = Pack({"write", c.program.empty() ? TARVO_EXE : c.program,
                             (folder / "package.json").string(), output.string()});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    // Exactly one newline in stderr means exactly one error line.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
    EXPECT_FALSE(fs::exists(output)) << c.what;
    // Nor is a temporary file left beside it.
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      // Any file whose name contains out.exe would be the output or a temporary file left beside
      // it.
      EXPECT_EQ(entry.path().filename().string().find("out.exe"), std::string::npos) << c.what;
    }
  }

  // A description file that does not exist is refused like an unreadable image.
  const Result missing =
      Pack({"write", TARVO_EXE, (folder / "none.json").string(), (folder / "out.exe").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  EXPECT_FALSE(fs::exists(folder / "out.exe"));

  // The same missing description with --block. Only the status and the absence of output are
  // checked here.
  const Result bare =
      Pack({"write", "--block", (folder / "none.json").string(), (folder / "out.bin").string()});
  EXPECT_EQ(bare.status, 1);
  EXPECT_FALSE(fs::exists(folder / "out.bin"));
}

// Every image packed into the program comes back byte for byte through extract, and the packed
// program stays usable.
TEST_F(PackCliTest, WriteThenExtractGivesTheImagesBack) {
  struct Case {
    const char* what;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"one of 128 KiB", {131072}},
      {"one of 512 KiB", {524288}},
      {"two", {524288, 131072}},
      {"four filling the area", {524288, 524288, 524288, 524288}},
  };
  // The pattern keeps counting across cases, so no two images in the whole test share contents.
  unsigned pattern = 1;
  for (const Case& c : cases) {
    nlohmann::json images = nlohmann::json::array();
    std::vector<fs::path> files;
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
      const std::string name = "fw" + std::to_string(i + 1) + ".bin";
      files.push_back(folder.WriteImage(name, c.sizes[i], pattern++));
      // NEW_FW values such as "B1ZZ" keep the required four characters for up to nine images.
      images.push_back({{"file", name}, {"new_fw", "B" + std::to_string(i + 1) + "ZZ"}});
    }
    // Every case packs to the same name, replacing the previous case's program.
    const fs::path packed = folder / "tarvo";
    const Result write = PackTarvo(nlohmann::json{{"images", images}}.dump(), packed);
    ASSERT_EQ(write.status, 0) << c.what << ": " << write.err;
    // The packed program keeps the original's permission bits and its exact size. The block is
    // rewritten in place, and the file does not grow.
    EXPECT_EQ(fs::status(packed).permissions(), fs::status(TARVO_EXE).permissions()) << c.what;
    EXPECT_EQ(fs::file_size(packed), fs::file_size(TARVO_EXE)) << c.what;
    for (std::size_t i = 0; i < files.size(); ++i) {
      // Each extracted image goes to the same file name, overwritten for the next image.
      const fs::path out = folder / "extracted.bin";
      const Result extract =
          Pack({"extract", packed.string(), std::to_string(i + 1), out.string()});
      ASSERT_EQ(extract.status, 0) << c.what << ": " << extract.err;
      EXPECT_TRUE(test::ReadBytes(out) == test::ReadBytes(files[i]))
          << c.what << " image " << i + 1;
    }
    // The packed program finds its package usable (extract restored each
    // image as the program does).
    const Result inspect = Pack({"inspect", packed.string(), "--json"});
    ASSERT_EQ(inspect.status, 0) << c.what << ": " << inspect.err;
    EXPECT_EQ(nlohmann::json::parse(inspect.out)["usable"], true) << c.what;
  }
}

// inspect --json must echo back what the description set, fill in shipped values for what it left
// out, and describe each image and its rules.
TEST_F(PackCliTest, InspectJsonReportsTheGivenSettingsAndRules) {
  folder.WriteImage("fw1.bin", 524288, 7);
  folder.WriteImage("fw2.bin", 131072, 8);
  const fs::path packed = folder / "tarvo";
  const Result write = PackTarvo(R"({
    "title": "Flash Program for ORVA DVD-RW QMZ520", "model": "ORVA DVD-RW QMZ520",
    "settings": {"VISUAL_STYLE": "1", "LANGUAGE": 2, "N2OMESSAGE": "0", "WARNING": "A",
                 "AUTOMODE": "1"},
    "images": [{"file": "fw1.bin", "new_fw": "B1ZZ",
                "rules": [{"low": "B100", "high": "B1ZZ", "vendor": "ORVA    ",
                           "product": "CD-RW  QMZ418T  "}]},
               {"file": "fw2.bin", "new_fw": "C2AA", "start": 1048576}]})",
                                 packed);
  ASSERT_EQ(write.status, 0) << write.err;
  const Result inspect = Pack({"inspect", packed.string(), "--json"});
  ASSERT_EQ(inspect.status, 0) << inspect.err;
  const nlohmann::json report = nlohmann::json::parse(inspect.out);

  EXPECT_EQ(report["title"], "Flash Program for ORVA DVD-RW QMZ520");
  EXPECT_EQ(report["model"], "ORVA DVD-RW QMZ520");
  EXPECT_EQ(report["date"], "2004/06/18");  // left out: shipped
  // Settings given as strings, such as "1", or as numbers are reported as numbers. Keys the
  // description left out keep their shipped values. HOW_MANY_BIN counts the two images.
  const nlohmann::json settings = {{"VISUAL_STYLE", 1}, {"LANGUAGE", 2},    {"N2OMESSAGE", 0},
                                   {"CHKDISC", 1},      {"BOOTCODE", 0},    {"REBOOT", 1},
                                   {"AUTOMODE", 1},     {"CLOSEAP", 0},     {"WARNING", 0},
                                   {"NBWARNING", 0},    {"HOW_MANY_BIN", 2}};
  EXPECT_EQ(report["settings"], settings);
  ASSERT_EQ(report["images"].size(), 2u);
  const nlohmann::json& one = report["images"][0];
  EXPECT_EQ(one["index"], 1);
  // Image 1 had no start and is placed at 0. Image 2's start of 1048576 was given explicitly.
  EXPECT_EQ(one["start"], 0);
  EXPECT_EQ(one["size"], 524288);
  EXPECT_EQ(one["new_fw"], "B1ZZ");
  // tarvo --list's names beside inspect's own.
  EXPECT_EQ(one["number"], 1);
  EXPECT_EQ(one["new_revision"], "B1ZZ");
  EXPECT_EQ(report["format_version"], 1);
  // ordered_json keeps the order the tool wrote the keys in, so begin() is the first key of the
  // report.
  EXPECT_EQ(nlohmann::ordered_json::parse(inspect.out).begin().key(), "format_version");
  // flash_profiles is a second name for the same value as profile_data.
  EXPECT_EQ(report["flash_profiles"], report["profile_data"]);
  const std::vector<std::uint8_t> fw1 = test::ReadBytes(folder / "fw1.bin");
  // The reported sha256 is that of the original image file, computed with the package's own
  // Sha256Hex.
  EXPECT_EQ(one["sha256"], Sha256Hex(fw1.data(), fw1.size()));
  // An image always has 8 rule slots. Only the one given is real; the other seven are reported as
  // placeholders.
  ASSERT_EQ(one["rules"].size(), 8u);
  EXPECT_EQ(one["rules"][0], (nlohmann::json{{"low", "B100"},
                                             {"high", "B1ZZ"},
                                             {"vendor", "ORVA    "},
                                             {"product", "CD-RW  QMZ418T  "},
                                             {"placeholder", false}}));
  for (int k = 1; k < 8; ++k) EXPECT_EQ(one["rules"][k]["placeholder"], true) << k;
  const nlohmann::json& two = report["images"][1];
  EXPECT_EQ(two["start"], 1048576);
  EXPECT_EQ(two["size"], 131072);
  EXPECT_EQ(two["new_fw"], "C2AA");
  for (int k = 0; k < 8; ++k) EXPECT_EQ(two["rules"][k]["placeholder"], true) << k;

  const Result text = Pack({"inspect", packed.string()});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("rule 1: low \"B100\", high \"B1ZZ\""), std::string::npos) << text.out;
}

// A bare block supports extract and inspect like a packed program, and a block edited into an
// unusable state is explained by inspect and refused by extract.
TEST_F(PackCliTest, BareBlocksAndUnusablePackages) {
  folder.WriteImage("fw.bin", 131072, 3);
  // The same file is used for both images, so the extract below must return fw.bin for image 2.
  folder.Write("package.json", R"({"images": [{"file": "fw.bin", "new_fw": "B1ZZ"},
                                              {"file": "fw.bin", "new_fw": "B2ZZ"}]})");
  const fs::path bare = folder / "block.bin";
  ASSERT_EQ(Pack({"write", "--block", (folder / "package.json").string(), bare.string()}).status,
            0);
  // A bare block is exactly one package block long.
  EXPECT_EQ(fs::file_size(bare), kPackageBlockSize);
  const Result extract = Pack({"extract", bare.string(), "2", (folder / "two.bin").string()});
  ASSERT_EQ(extract.status, 0) << extract.err;
  EXPECT_TRUE(test::ReadBytes(folder / "two.bin") == test::ReadBytes(folder / "fw.bin"));

  // No image 3: refused, nothing written.
  const Result none = Pack({"extract", bare.string(), "3", (folder / "three.bin").string()});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("there is no image 3"), std::string::npos) << none.err;
  EXPECT_FALSE(fs::exists(folder / "three.bin"));

  // Image 2 moved onto image 1 by hand: inspect says why, extract refuses.
  std::vector<std::uint8_t> block = test::ReadBytes(bare);
  // Image 1 occupies 0 to 131071 of the area. Setting image 2's start to 65536 makes it share
  // bytes 65536 to 131071 with image 1.
  WriteTenDigits(block.data() + BinStartDigitsOffset(2), 65536);
  folder.Write("broken.bin", block);
  const Result inspect = Pack({"inspect", (folder / "broken.bin").string(), "--json"});
  EXPECT_EQ(inspect.status, 1);
  const nlohmann::json report = nlohmann::json::parse(inspect.out);
  EXPECT_EQ(report["usable"], false);
  EXPECT_EQ(report["problem"], "image 2 overlaps image 1");
  // For an unusable package, no sha256 is reported, even for image 1.
  EXPECT_TRUE(report["images"][0]["sha256"].is_null());
  const Result refused =
      Pack({"extract", (folder / "broken.bin").string(), "1", (folder / "one.bin").string()});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("image 2 overlaps image 1"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(folder / "one.bin"));
}

TEST_F(PackCliTest, TarvoReportsAnUnusableOrEmptyPackageInOneLine) {
  // The program's answer to a package it cannot use, as the user sees it: one
  // error message and the end, before any drive is reached.
  folder.Write("drives.json", R"({"drives": [{"root": "E:\\", "revision": "B100"}]})");
  folder.Write("script.json", R"({"actions": [{"answer": "OK"}]})");
  // Runs a packed simulator against one simulated drive and a script that answers OK to the first
  // dialog.
  auto runPacked = [&](const fs::path& program) {
    return Exec(program.string(), {"run", "--drives", (folder / "drives.json").string(), "--script",
                                   (folder / "script.json").string()});
  };
  // Both end with the status for a program without a usable package (3).
  auto expectError = [](const Result& run, const std::string& text) {
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(
        run.out.find(R"("ev":"dialog","kind":"Error","caption":"Error","text":")" + text + "\""),
        std::string::npos)
        << run.out;
    // The output must contain no "cdb" event, which is how the simulator's output would show a
    // drive being reached.
    EXPECT_EQ(run.out.find(R"("ev":"cdb")"), std::string::npos) << "a drive was reached";
  };

  folder.WriteImage("fw.bin", 131072, 4);
  const fs::path packed = folder / "tarvo-sim";
  folder.Write("package.json", R"({"images": [{"file": "fw.bin", "new_fw": "B1ZZ"},
                                              {"file": "fw.bin", "new_fw": "B2ZZ"}]})");
  ASSERT_EQ(
      Pack({"write", TARVO_SIM_EXE, (folder / "package.json").string(), packed.string()}).status,
      0);
  std::vector<std::uint8_t> program = test::ReadBytes(packed);
  // LocateBlock finds the block's offset in the program. The name passed to it appears only in its
  // failure message.
  const std::size_t at = LocateBlock(program, "tarvo-sim");
  // Image 2 starts at 131072, right after image 1. Giving it a size of 2097152 would end it at
  // 2228224, past the 2 MiB area, so the package is damaged.
  WriteTenDigits(program.data() + at + BinSizeDigitsOffset(2), 2097152);
  const fs::path broken = folder.Write("broken", program);
  // The edited copy gets the packed program's permissions so that it can be run.
  fs::permissions(broken, fs::status(packed).permissions());
  expectError(runPacked(broken),
              "The firmware package in this program is damaged. Nothing has been written to any "
              "drive.");

  // An empty image list packs without error, and the program then shows its own message for having
  // no firmware.
  const fs::path empty = folder / "empty";
  folder.Write("package.json", R"({"images": []})");
  ASSERT_EQ(
      Pack({"write", TARVO_SIM_EXE, (folder / "package.json").string(), empty.string()}).status, 0);
  expectError(runPacked(empty), "No F/W in executable !");
}

// A packed program changed by a byte or two after packing, in the fields that
// decide what is written to which drive, or in its digest record: each is
// damaged to inspect and to the program itself, which ends with the damaged
// package's message before any drive is reached. A record that has gone from
// its place, or lost a byte of its marker, does not make a package one
// "without records".
TEST_F(PackCliTest, ChangedAfterPackingIsDamaged) {
  // A single image with one real rule, so that a rule's high bound exists to be altered below.
  folder.WriteImage("fw.bin", 131072, 7);
  folder.Write("package.json", R"({"images": [{"file": "fw.bin", "new_fw": "B1ZZ",
      "rules": [{"low": "B100", "high": "B1ZZ", "vendor": "ORVA    ",
                 "product": "CD-RW  QMZ418T  "}]}]})");
  folder.Write("drives.json", R"({"drives": [{"root": "E:\\", "revision": "B100"}]})");
  folder.Write("script.json", R"({"actions": [{"answer": "OK"}]})");
  const fs::path packed = folder / "packed";
  ASSERT_EQ(
      Pack({"write", TARVO_SIM_EXE, (folder / "package.json").string(), packed.string()}).status,
      0);
  const std::vector<std::uint8_t> program = test::ReadBytes(packed);
  // Offset of the block within the packed program. The changes below are made relative to it.
  const std::size_t at = LocateBlock(program, "packed");
  // Absolute offset in the program where image 1, and so its digest record, begins.
  const std::size_t image1 = at + kImageAreaOffset;  // where image 1 is stored
  // Both texts are compared as prefixes of the reported problem (rfind at 0), since the tool may
  // add detail after them.
  const std::string moved = "image 1 has no whole digest record where it starts";
  const std::string header = "the rules, settings or image table differ";
  struct Case {
    const char* what;
    std::function<void(std::uint8_t* block)> change;
    std::string problem;
  } cases[] = {
      {"a digit of BIN_START1", [](std::uint8_t* b) { b[BinStartDigitsOffset(1) + 6] = '1'; },
       moved},
      {"a byte of the record's marker and one of the image",
       [](std::uint8_t* b) {
         // Flipping 0x20 in the record's marker and one image byte must still be reported as a
         // record that is not where image 1 starts, not as a package without records.
         b[kImageAreaOffset + 3] ^= 0x20;
         b[kImageAreaOffset + 70000] ^= 0x01;
       },
       moved},
      {"the rules' high bound B1ZZ to C1ZZ",
       [](std::uint8_t* b) { b[RuleOffset(1, 1) + kRuleRevisionHigh.offset] = 'C'; }, header},
      {"a setting", [](std::uint8_t* b) { b[kAutoModeEntry.ValueOffset()] = '1'; }, header},
      {"NEW_FW1", [](std::uint8_t* b) { b[NewFwValueOffset(1) + 3] = 'Y'; }, header},
  };
  // Guards the premise of the cases: image 1's place begins with the record, whose first byte is
  // checked here.
  ASSERT_EQ(program[image1], 'T');  // the record lies where image 1 starts
  for (const Case& c : cases) {
    std::vector<std::uint8_t> changed = program;
    // Passing the block's start lets each case use block-relative offsets.
    c.change(changed.data() + at);
    const fs::path file = folder.Write("changed", changed);
    // The altered copy keeps the packed program's permissions so it can be run as the simulator
    // below.
    fs::permissions(file, fs::status(packed).permissions());

    const Result inspect = Pack({"inspect", file.string(), "--json"});
    EXPECT_EQ(inspect.status, 1) << c.what << ": " << inspect.err;
    const nlohmann::json report = nlohmann::json::parse(inspect.out);
    EXPECT_EQ(report["usable"], false) << c.what;
    // A starts-with check: rfind at position 0 returns 0 only when the problem text begins with
    // the expected prefix.
    EXPECT_EQ(report.value("problem", "").rfind(c.problem, 0), 0u)
        << c.what << ": " << report.value("problem", "");

    const Result run = Exec(file.string(), {"run", "--drives", (folder / "drives.json").string(),
                                            "--script", (folder / "script.json").string()});
    EXPECT_EQ(run.status, 3) << c.what << ": " << run.err;
    EXPECT_NE(run.out.find("The firmware package in this program is damaged. Nothing has been "
                           "written to any drive."),
              std::string::npos)
        << c.what;
    EXPECT_EQ(run.out.find(R"("ev":"cdb")"), std::string::npos)
        << c.what << ": a drive was reached";
  }
}

// The shipped example script must produce a description and image that pack into a usable program.
TEST_F(PackCliTest, TheExamplePackageBuilds) {
  const fs::path out = folder / "example";
  ASSERT_EQ(
      Exec("bash", {std::string(TARVO_EXAMPLES_DIR) + "/make-example.sh", out.string()}).status, 0);
  // The script is expected to write a 524288-byte fw1.bin and a package.json into the given
  // directory.
  EXPECT_EQ(fs::file_size(out / "fw1.bin"), 524288u);
  const fs::path packed = out / "tarvo";
  ASSERT_EQ(Pack({"write", TARVO_EXE, (out / "package.json").string(), packed.string()}).status, 0);
  const Result inspect = Pack({"inspect", packed.string(), "--json"});
  ASSERT_EQ(inspect.status, 0) << inspect.err;
  const nlohmann::json report = nlohmann::json::parse(inspect.out);
  // The example's second rule of image 1 must carry the low bound the example sets.
  EXPECT_EQ(report["images"][0]["rules"][1]["low"], "7Q2C");
  EXPECT_EQ(report["usable"], true);
}

// Malformed command lines exit with 2 and print the usage. The cases cover no arguments, an
// unknown command, write with too few arguments, and extract with a non-numeric N.
TEST_F(PackCliTest, WrongUsageExitsWithTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"pack"}, {"write", "a"}, {"extract", "a", "x", "b"}}) {
    const Result run = Pack(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: tarvo-pack"), std::string::npos);
  }
}

// Inputs that once crashed the tool, hung it, or were read wrongly without a
// word: each is refused with one line that names the problem, and nothing is
// written.
TEST_F(PackCliTest, HostileInputsAreRefusedInOneLine) {
  // The FIFO serves as image, program and description in turn. Opening a FIFO for reading blocks
  // until a writer appears, so each run is wrapped in timeout.
  folder.WriteImage("4k.bin", 4096, 1);
  const std::string fifo = (folder / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string json;
    std::string program;  // empty: the tarvo program
    std::string message;
  } cases[] = {
      {"start near the largest 64-bit value",
       R"({"images": [{"file": "4k.bin", "new_fw": "A100", "start": 9223372036854775000}]})", "",
       "images[0].start: 9223372036854775000 lies outside the 2 MiB image area"},
      {"start beyond 64 signed bits",
       R"({"images": [{"file": "4k.bin", "new_fw": "A100", "start": 18446744073709551615}]})", "",
       "images[0].start: 18446744073709551615 lies outside the 2 MiB image area"},
      {"setting beyond 64 signed bits", R"({"settings": {"AUTOMODE": 18446744073709551615}})", "",
       "settings.AUTOMODE: a number must be 0 to 9, got 18446744073709551615"},
      {"second rules list",
       R"({"images": [{"file": "4k.bin", "new_fw": "A100",
                       "rules": [{"vendor": "ORVA    "}], "rules": []}]})",
       "", "images[0].rules: duplicate key"},
      {"second title", R"({"title": "A", "title": "B"})", "", "title: duplicate key"},
      {"second setting", R"({"settings": {"REBOOT": 1, "REBOOT": 0}})", "",
       "settings.REBOOT: duplicate key"},
      {"second rule field",
       R"({"images": [{"file": "4k.bin", "new_fw": "A100", "rules": [{"low": "A000", "low": ""}]}]})",
       "", "images[0].rules[0].low: duplicate key"},
      {"FIFO as image", R"({"images": [{"file": "fifo", "new_fw": "A100"}]})", "",
       "fifo: not a regular file"},
      {"FIFO as program", "{}", fifo, "fifo: not a regular file"},
      {"control characters in a refused text",
       "{\"date\": \"\\u001b[2J\\u001b]0;x\\u0007\\nabcdefgh\"}", "",
       R"(date: "\x1B[2J\x1B]0;x\x07\nabcdefgh" is 19 characters long)"},
      // Found by fuzzing: escaped the parser as another kind of exception.
      {"number too large for any type",
       R"({"images": [{"file": "4k.bin", "new_fw": "A100", "start": 7E777}]})", "",
       "malformed JSON: number overflow parsing '7E777'"},
      {"escape sequence in an unknown key", "{\"\\u001b[2J\": 1}", "", R"(\x1B[2J: unknown key)"},
      // Once minutes and gigabytes to read.
      {"nesting 100,000 levels deep",
       "{\"images\": " + std::string(100000, '[') + std::string(100000, ']') + "}", "",
       "package.json: malformed JSON: nested deeper than 64 levels at line 1, column 75"},
      {"bytes that are not UTF-8 in malformed JSON",
       "{\"\xff\x9b"
       "2J\": 1}",
       "", R"(malformed JSON)"},
  };
  // Same checks as the refusal test, plus a check that stderr carries no control characters other
  // than the final newline.
  for (const Case& c : cases) {
    const fs::path output = folder / "out.exe";
    // Every case replaces package.json, including the cases whose text is not valid JSON.
    folder.Write("package.json", c.json);
    // A FIFO once blocked the tool for ever.
    const Result run =
        Exec("timeout", {"20", TARVO_PACK_EXE, "write", c.program.empty() ? TARVO_EXE : c.program,
                         (folder / "package.json").string(), output.string()});
    // If the tool hung, timeout would end it with its own status, which differs from 1 and fails
    // this check.
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.what << ": " << run.err;
    // Control characters from the input must reach stderr escaped, as the \x1B forms in the
    // expected messages show.
    EXPECT_EQ(
        std::count_if(run.err.begin(), run.err.end(),
                      [](char ch) { return ch != '\n' && static_cast<unsigned char>(ch) < 0x20; }),
        0)
        << c.what;
    EXPECT_FALSE(fs::exists(output)) << c.what;
    // The nesting case's expected column 75 follows from its text. `{"images": ` takes 11 columns,
    // so the 64th '[' is at column 75, and with the outer object it is the 65th level.
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      EXPECT_EQ(entry.path().filename().string().find("out.exe"), std::string::npos) << c.what;
  }
  // The description itself as a FIFO.
  const Result run = Exec(
      "timeout", {"20", TARVO_PACK_EXE, "write", "--block", fifo, (folder / "o.bin").string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("not a regular file"), std::string::npos) << run.err;
}

// A description too large for the memory the tool may have is refused with
// one line, not ended by an abort.
TEST_F(PackCliTest, ADescriptionTooLargeForMemoryIsRefusedInOneLine) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve far more address space than the limit allows";
#endif
  // About a million image entries make a description whose parsed form does not fit under the
  // limit set below.
  std::string json = R"({"images": [{"file": "a"})";
  for (int i = 1; i < 1000000; ++i) json += R"(,{"file":"a"})";
  folder.Write("package.json", json + "]}");
  // bash sets a virtual memory limit of 200000 KiB, then execs tarvo-pack with $0 as the program
  // and the remaining words as its arguments. The limit therefore applies to the tool, not to a
  // child shell.
  const Result run =
      Exec("bash", {"-c", "ulimit -v 200000; exec \"$0\" \"$@\"", TARVO_PACK_EXE, "write",
                    "--block", (folder / "package.json").string(), (folder / "out.bin").string()});
  EXPECT_EQ(run.status, 1) << run.err;
  // The whole of stderr is checked, so the tool must not print anything else before ending.
  EXPECT_EQ(run.err, "tarvo-pack: not enough memory\n");
  EXPECT_FALSE(fs::exists(folder / "out.bin"));
}

// The output replaces whatever is at its name, a symbolic link included
// (never truncating the link's target), and does not carry the program's
// set-user-ID, set-group-ID or sticky bits.
TEST_F(PackCliTest, OutputsReplaceLinksAndDropSpecialBits) {
  folder.Write("package.json", "{}");
  // The link's target holds a known text, which must survive the write untouched.
  const fs::path target = folder.Write("precious.txt", "keep");
  const fs::path link = folder / "out.bin";
  // out.bin starts as a symbolic link to precious.txt.
  fs::create_symlink(target, link);
  ASSERT_EQ(Pack({"write", "--block", (folder / "package.json").string(), link.string()}).status,
            0);
  // After the write, out.bin is a regular file of one block, and the target still reads "keep".
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(fs::file_size(link), kPackageBlockSize);
  EXPECT_EQ(Slurp(target), "keep");

  const fs::path program = folder / "program";
  fs::copy_file(TARVO_EXE, program);
  // 07755 is 0755 plus the set-user-ID, set-group-ID and sticky bits. Only 0755 may reach the
  // packed output.
  fs::permissions(program, static_cast<fs::perms>(07755));
  const fs::path out = folder / "packed";
  const Result packed =
      Pack({"write", program.string(), (folder / "package.json").string(), out.string()});
  ASSERT_EQ(packed.status, 0) << packed.err;
  // Masking with 07777 keeps the special bits in the comparison, so any of them carried over would
  // show.
  EXPECT_EQ(fs::status(out).permissions() & static_cast<fs::perms>(07777),
            static_cast<fs::perms>(0755));
}

// Texts of the block that are not UTF-8 (a code-page title, say) still give
// a valid JSON report, each such byte as the character of its value.
TEST_F(PackCliTest, InspectJsonStaysValidForAnyBytes) {
  folder.WriteImage("fw1.bin", 524288, 5);
  folder.Write("package.json", R"({"images": [{"file": "fw1.bin", "new_fw": "B1ZZ"}]})");
  const fs::path bare = folder / "block.bin";
  ASSERT_EQ(Pack({"write", "--block", (folder / "package.json").string(), bare.string()}).status,
            0);
  std::vector<std::uint8_t> block = test::ReadBytes(bare);
  // The trailing 0 ends the title text. The expected report below keeps the valid two-byte
  // sequence C3 A9 as é, and turns each other byte into the character of its value, such as E9
  // into é and FF into ÿ.
  const std::uint8_t title[] = {'C', 0xE9, 0xFF, 0xC3, 0xA9, 0x80, 0};
  std::copy(std::begin(title), std::end(title), block.begin() + kWindowTitleOffset);
  folder.Write("codepage.bin", block);
  const Result inspect = Pack({"inspect", (folder / "codepage.bin").string(), "--json"});
  ASSERT_EQ(inspect.status, 0) << inspect.err;
  // Parsing fails by exception if the report is not valid JSON, which fails the test.
  const nlohmann::json report = nlohmann::json::parse(inspect.out);  // throws when not JSON
  EXPECT_EQ(report["title"], "C\u00e9\u00ff\u00e9\u0080");
}

// Interrupted while it writes, the tool removes its temporary output and ends
// by the signal; a large program keeps the write long enough to be caught.
TEST_F(PackCliTest, AnInterruptedWriteLeavesNoTemporaryFile) {
  // 96 MiB of zero bytes with the shipped block at offset 4096 make a program that is slow enough
  // to write that the signal arrives mid-write.
  std::vector<std::uint8_t> program(96u << 20);
  WriteShippedPackage(program.data() + 4096);
  const fs::path input = folder.Write("big-program", program);
  // Frees the 96 MiB buffer, which is no longer needed once the file is written.
  program.clear();
  program.shrink_to_fit();
  folder.Write("package.json", "{}");
  const fs::path output = folder / "out.exe";
  // Counts files whose names begin with "out.exe.", which is where a temporary output beside
  // out.exe would show.
  auto leftovers = [&] {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      n += entry.path().filename().string().rfind("out.exe.", 0) == 0;
    return n;
  };
  // The whole sequence runs once per signal, with the same input and output names each time.
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child runs tarvo-pack directly. If execl fails, _exit(127) ends the child without
    // running exit handlers or flushing the parent's copied streams.
    if (pid == 0) {
      ::execl(TARVO_PACK_EXE, TARVO_PACK_EXE, "write", input.c_str(),
              (folder / "package.json").c_str(), output.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    bool caught = false;
    int status = 0;
    // Polls up to 20000 times, 100 microseconds apart. The signal is sent as soon as a temporary
    // file appears, and the loop stops early if the tool already finished.
    for (int i = 0; i < 20000 && !caught; ++i) {
      if (leftovers() > 0) {
        ::kill(pid, sig);
        caught = true;
      } else if (::waitpid(pid, &status, WNOHANG) == pid) {
        break;  // finished before it could be caught
      } else {
        ::usleep(100);
      }
    }
    // A skip here ends the whole test, so the remaining signal is not tried either.
    if (!caught) GTEST_SKIP() << "the write ended before the signal could be sent";
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The tool must end by the signal itself, not exit with a status, after removing its temporary
    // file.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(leftovers(), 0);
    EXPECT_FALSE(fs::exists(output));
  }
}

// The command lines of tarvo-pack: "PROGRAM" stands for the shipped tarvo
// program, whose package inspect lists.
struct PackCommandLine {
  // Test name. It is also used by the name generator below, so it must be unique and made of
  // identifier characters.
  const char* name;
  std::vector<std::string> args;
  int status;
  // Expected prefixes of stdout and stderr. An empty prefix matches any output.
  const char* outStart;
  const char* errStart;
};

// googletest prints a parameter with this function, so failure messages show the case's name
// instead of raw bytes.
void PrintTo(const PackCommandLine& c, std::ostream* os) {
  *os << c.name;
}

// Reuses PackCliTest's Exec and temporary folder for each parameter case.
class PackCommandLines : public PackCliTest,
                         public ::testing::WithParamInterface<PackCommandLine> {};

TEST_P(PackCommandLines, StatusAndOutput) {
  const PackCommandLine& c = GetParam();
  std::vector<std::string> args = c.args;
  // The placeholder is replaced by the built tarvo program's path before the run.
  for (std::string& a : args)
    if (a == "PROGRAM") a = TARVO_EXE;
  const Result run = Pack(args);
  EXPECT_EQ(run.status, c.status) << run.err;
  // rfind at position 0 returns 0 only when the output begins with the expected text.
  EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
  EXPECT_EQ(run.err.rfind(c.errStart, 0), 0u) << run.err;
}

// The final lambda names each instantiated test after its name field, such as
// TarvoPack/PackCommandLines.StatusAndOutput/Help.
INSTANTIATE_TEST_SUITE_P(
    TarvoPack, PackCommandLines,
    ::testing::Values(
        PackCommandLine{"Help", {"--help"}, 0, "usage: tarvo-pack write", ""},
        PackCommandLine{"Version", {"--version"}, 0, "tarvo-pack 1.", ""},
        PackCommandLine{"CommandHelp", {"inspect", "--help"}, 0, "usage: tarvo-pack inspect", ""},
        PackCommandLine{
            "CommandHelpAmongArguments", {"write", "a", "-h"}, 0, "usage: tarvo-pack write", ""},
        // The program as built carries no firmware: inspect shows it and says
        // so with status 1.
        PackCommandLine{"Inspect", {"inspect", "PROGRAM"}, 1, "Package block at offset ", ""},
        PackCommandLine{"InspectJson", {"inspect", "PROGRAM", "--json"}, 1, "{", ""},
        PackCommandLine{"InspectJsonFirst", {"inspect", "--json", "PROGRAM"}, 1, "{", ""},
        PackCommandLine{"UnknownOption",
                        {"--frobnicate"},
                        2,
                        "",
                        "tarvo-pack: unknown command \"--frobnicate\"\nusage: tarvo-pack"},
        PackCommandLine{"MissingValue",
                        {"extract", "PROGRAM", "1"},
                        2,
                        "",
                        "tarvo-pack: extract needs PROGRAM, N and OUTPUT\n"},
        PackCommandLine{"ValueForAFlag",
                        {"inspect", "PROGRAM", "--json=yes"},
                        2,
                        "",
                        "tarvo-pack: inspect needs PROGRAM"},
        PackCommandLine{"ExtraArgument",
                        {"inspect", "PROGRAM", "more"},
                        2,
                        "",
                        "tarvo-pack: inspect needs PROGRAM"},
        PackCommandLine{
            "VersionWithMore", {"--version", "x"}, 2, "", "tarvo-pack: --version goes alone\n"}),
    [](const ::testing::TestParamInfo<PackCommandLine>& info) { return info.param.name; });

}  // namespace
}  // namespace tarvo::pack
