#include "cad/connect/ui/cadscreen.h"

#include "cad/connect/connection.h"
#include "platform/qt/cadwindow.h"

namespace cad {

void installcadscreen() {
  platform::cad::installcadwindow();
  installcadconnection();
}

}  // namespace cad
