// A release file of any content.
#include "fuzzsupport.h"
#include "store/releasefiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  fuzzsupport::put("C:\\TRILK97\\DATA\\REL\\F.REL", data, size);
  std::vector<store::releaserecord> rels(2);
  (void)store::readreleasefile("F", rels);
  // The same bytes are read twice, by name and by name with a drive, into separate vectors so
  // neither read sees the other's records.
  bool ok = false;
  std::vector<store::releaserecord> fromdrive(2);
  (void)store::readreleasefilefromdrive("F", fromdrive, ok, "C:");
  return 0;
}
