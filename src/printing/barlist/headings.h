#pragma once
// The bar list page headings of the site layouts: style 5 with its job-information box, the
// variant-101 cut sheet heading, the page-of-pages heading and style 3. The page heading of the
// bar list chooses among them.
#include <string>

namespace printing {

// Style 5: the field block under the company lines or logo, the cut sheet mark, the labour
// codes and the release colour codes.
void printstyle5heading();
// The nine-field box below the style-5 heading, at the same columns whatever printout ran
// before it.
void printstyle5jobinfobox();
void printvariant101heading();
// The company lines of the page-of-pages heading, and its longer page for Felzor.
void pageofpagescompanysetup();
void printpageofpagesheading();
void printstyle3heading();

// A logo setting with every "*" replaced by the current job's company number, digits only.
std::string companylogofile(const std::string& setting);

}  // namespace printing
