// A bar list file of any content: header and lines, the line count and the tagged test.
#include "fuzzsupport.h"
#include "store/barlistfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  fuzzsupport::put("C:\\TRILK97\\DATA\\BARLISTS\\F-1.DAT", data, size);
  std::vector<store::barline> lines(2);
  if (!store::readbarlistwithheader("F-1.DAT", lines)) return 0;
  (void)store::countbarlistlines("F-1.DAT");
  (void)store::barlisthastaggedlines("F-1.DAT");
  (void)store::barlistmaterialusage("C:\\TRILK97\\DATA\\BARLISTS\\F-1.DAT");
  return 0;
}
