// The shapes file (KURVATOR.DAT) of any content.
#include "bending/types/shapes.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  fuzzsupport::put("C:\\TRILK97\\DATA\\BENDING\\KURVATOR.DAT", data, size);
  std::vector<bending::shaperecord> table;
  (void)bending::loadshapes(table, "");
  return 0;
}
