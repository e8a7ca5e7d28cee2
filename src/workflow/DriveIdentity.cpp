/*
 * Fills a DriveIdentity from a drive record. The platform derives the device name from the root
 * path, the address numbers are copied as they are, and FieldText turns the vendor and product
 * fields into strings.
 */
#include "workflow/DriveIdentity.h"

#include "platform/DriveRootName.h"
#include "records/DriveRecordText.h"

namespace tarvo {

DriveIdentity ReadDriveIdentity(const DriveRecord& record) {
  DriveIdentity d;
  d.device = platform::DriveDeviceName(record.rootPath);
  d.adapter = record.adapter;
  d.path = record.path;
  d.target = record.target;
  d.lun = record.lun;
  d.vendor = FieldText(record.vendor);
  d.product = FieldText(record.product);
  return d;
}

}  // namespace tarvo
