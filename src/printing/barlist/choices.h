#pragma once
// The bar list printout choices dialog frmzBLinputs without the screen: what its controls hold
// and what loading, the style box's change rule and its three ways of closing do to the choices
// record. The Qt dialog (barlist/ui/frmzBLinputs.h) and the tests' scripts both drive it.
#include <cstdint>
#include <string>

#include "printing/barlist/barlist.h"

namespace printing {

class blinputsbox {
 public:
  enum class lengthsoption { imperial, metric, both };
  // The style group: the five options standing on the form.
  enum class styleoption { none, unionrecut, portrait, landscape, bendschedule, dotschedule };
  enum class colouroption { none, all, black, epoxy };

  // Form_Load: the visible controls and the choices of the record (Publicvariablesget).
  blinputsbox();

  static constexpr const char* caption = "Barlist Printout Choices";

  // --- controls ---
  lengthsoption lengths = lengthsoption::metric;
  bool weightsimperial = false;  // "Print IMPERIAL LBS", else "Print METRIC  KG"
  bool cutlengths = false;       // "Cut Lengths", else "Tag Lengths"
  styleoption style = styleoption::none;
  colouroption colour = colouroption::none;
  bool totalspageonly = false, printbendtypes = false, hideweights = false, checklist = false,
       unitpricing = false;
  std::string pagelengthtext;
  std::string sequencenumbertext = "barlist#";
  bool cancelpressed = false;

  bool colourvisible() const { return colourvisible_; }
  bool unionrecutvisible() const { return unionrecutvisible_; }
  bool sequencenumbervisible() const { return sequencevisible_; }
  const std::string& styletext() const { return styletext_; }
  // Typing in the style box: the text changes and the change rule picks the style option.
  void setstyletext(const std::string& text);

  // The three ways out; each unloads the form (the record takes the controls).
  void okay();      // writes the setup preferences first
  void cancel();
  void closebox();
  bool closed() const { return closed_; }

 private:
  void publicvariablesget();
  void publicvariablesset();
  void unload();
  std::string styletext_ = " ";
  bool colourvisible_ = false, unionrecutvisible_ = false, sequencevisible_ = false;
  bool closed_ = false;
};

// Shows the dialog through the barlisthooks.choicesdialog seam. A dialog left without any of its
// three ways out counts as closed with its close box; with no dialog filled in, the printout
// counts as cancelled.
void showbarlistchoices();

}  // namespace printing
