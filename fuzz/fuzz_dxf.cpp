// A drawing (DXF) of any content, as prototypes, library imports and other workstations bring
// them; what is read is written again.
#include "fuzzsupport.h"
#include "platform/cad.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzsupport::begin();
  fuzzsupport::put("C:\\DWG\\FUZZ.DXF", data, size);
  platform::cad::document doc;
  if (platform::cad::opendxf("C:\\DWG\\FUZZ.DXF", doc)) (void)platform::cad::dxftext(doc);
  return 0;
}
