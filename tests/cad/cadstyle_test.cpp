// Text height and width of a release's drawing, the program's text style, and the colour and
// layer of new entities by kind.
#include "cadtextfixture.h"

#include "cad/drawing/cadstyle.h"
#include "data/settingsstate.h"

namespace {

using namespace cadtest;

// Adds to the shared fixture a counter of error sounds, which is how a test sees that an answer
// was refused, and short ways to reach the drawing's settings and the active style.
class cadstyle : public cadprims {
 protected:
  void SetUp() override {
    // The base part goes first, since the lines after it use the drive that belongs to it.
    cadprims::SetUp();
    platform::setsoundplayer([this](platform::sound s) {
      if (s == platform::sound::error) ++errorsounds;
    });
    drive.write("C:\\windows\\media\\ir_begin.wav", "RIFF");
  }
  entity* text() {
    entity e;
    e.kind = entitykind::text;
    e.points = {{0, 0, 0}};
    return &doc->add(e);
  }
  int errorsounds = 0;
  // Returns a reference, so a test can both set and read a setting. Number 1 holds the text height
  // and 2 the width factor, both as text.
  std::string& setting(int n) { return detailing::dg.dwgsettings[static_cast<std::size_t>(n)]; }
  double activeheight() { return doc->style(doc->activestyle)->height; }
};

TEST_F(cadstyle, colourbykindandcoating) {
  cad::cg.cadcolour1 = 1;
  cad::cg.cadcolour2 = 2;
  cad::cg.cadcolour3 = 4;
  struct row {
    std::int32_t kind;
    const char* coating;
    std::int32_t epoxy, coated, colour;
  };
  // Coating matters to kind 2 alone. E takes the epoxy colour and GA the coated one, after
  // trimming and capitals; an epoxy colour of 0 falls back to cadcolour2, as do B and no coating.
  // Kinds 1 and 3 keep their own colour, and kinds 0 and 4 stay at 256, which is by layer.
  const row rows[] = {
      {2, " e ", 3, 0, 3}, {2, "E", 0, 5, 2}, {2, "GA", 0, 5, 5}, {2, "B", 3, 5, 2}, {2, "", 3, 5, 2},
      {1, "E", 3, 5, 1},   {3, "GA", 3, 5, 4}, {4, "E", 3, 5, 256}, {0, "", 0, 0, 256},
  };
  for (const row& r : rows) {
    cad::cadcoatingcode = r.coating;
    cad::cg.cadepoxytextcolour = r.epoxy;
    cad::cg.cadcoatedtextcolour = r.coated;
    entity* e = text();
    cad::cadsetentitycolor(e, r.kind);
    EXPECT_EQ(e->color, r.colour) << r.kind << " " << r.coating;
  }
  // A null entity has to be accepted quietly.
  cad::cadsetentitycolor(nullptr, 2);
}

TEST_F(cadstyle, layersareaddedonceandabadnameisreported) {
  cad::cg.cadlayer1 = "CONCRETE";
  cad::cg.cadlayer3 = " REBAR ";
  entity* e = text();
  cad::cadsetlayer(e, 0);
  EXPECT_EQ(e->layer, "0");
  cad::cadsetentitycolor(e, 4);  // kind 4 has neither colour nor layer
  EXPECT_EQ(e->layer, "0");
  cad::cadsetlayer(e, 2);  // blank layer name
  EXPECT_EQ(e->layer, "0");
  cad::cadsetlayer(e, 1);
  cad::cadsetlayer(text(), 1);
  EXPECT_EQ(e->layer, "CONCRETE");
  // Two layers: the "0" of the drawing and CONCRETE, which the second entity shares instead of
  // adding it again.
  EXPECT_EQ(doc->layers.size(), 2u);
  cad::cadsetlayer(e, 3);
  EXPECT_EQ(e->layer, "REBAR");
  cad::cg.cadlayer2 = "BARS|TEXT";
  // A vertical bar is not allowed in a layer name. The message names the host in use, and the
  // entity stays on the layer it had.
  dialogs->expectmsgbox("Unable to add IntelliCAD drawing layer BARS|TEXT");
  cad::cadsetlayer(e, 2);
  EXPECT_EQ(e->layer, "REBAR");
  host(false);
  dialogs->expectmsgbox("Unable to add AutoCAD drawing layer BARS|TEXT");
  // Setting the colour sets the layer of that kind too, so the same message comes up by this
  // route.
  cad::cadsetentitycolor(e, 2);
  EXPECT_EQ(dialogs->transcript().back().find("msgbox[Unable to add AutoCAD drawing layer BARS|TEXT]"), 0u)
      << dialogs->transcripttext();
}

TEST_F(cadstyle, heightandwidtharechecked) {
  cad::cg.cadtextheight = 6;
  cad::cg.cadtextwidthfactor = 1;
  // The scripted answers run in order: x is no number, "3" is taken without its quotes, 0.19 and
  // 4.1 lie just outside the range of 0.2 to 4, and 4 is taken without its blanks. The three
  // refusals make the three error sounds counted below.
  dialogs->expectinput("Enter the Text Height: \r\n\r\nExample, for 4 inches tall letters, enter: 4", "x")
      .expectinput("Enter the Text Height", "\"3\"")
      .expectinput("\r\n\r\nThe Text Width Scale Factor determines the\r\n\r\nrelative width", "0.19")
      .expectinput("Enter the Text Width Scale Factor: ", "4.1")
      .expectinput("Enter the Text Width Scale Factor: ", " 4 ");
  flag cancelled = 0;
  cad::asktextheightwidth(0, 0, cancelled);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(setting(1), "3");
  EXPECT_DOUBLE_EQ(activeheight(), 3);
  EXPECT_EQ(cad::cg.cadtextheight, 6);  // the preference keeps its value
  EXPECT_EQ(setting(2), "4");
  EXPECT_FLOAT_EQ(cad::cg.cadtextwidthfactor, 4);
  EXPECT_EQ(errorsounds, 3);
  ASSERT_GE(dialogs->transcript().size(), 1u);
  EXPECT_NE(dialogs->transcript()[0].find("Drawing Settings - Text Height"), std::string::npos);

  // A blank width keeps the setting; 0.2 is accepted. Metric asks with millimetres.
  settings::gs.isimperiallengths = 0;
  setting(2) = "0.2";
  // A blank answer to the height also keeps what was set, so it is still 3.
  dialogs->expectinput("Example, for 100 mm tall letters, enter: 100", "").expectinput("Width Scale Factor", "");
  cad::asktextheightwidth(0, 0, cancelled);
  EXPECT_EQ(setting(1), "3");
  EXPECT_FLOAT_EQ(cad::cg.cadtextwidthfactor, 0.2f);

  // A metric drawing without a height of its own: the preference's default of 12 inches becomes
  // 300 millimetres; a height of the shop's own stays as given.
  struct row {
    float preference;
    const char* offered;
  };
  // The change from 12 to 300 uses 25 millimetres to the inch, not 25.4. Clearing the setting
  // first is what makes the preference the value offered.
  for (const row& r : {row{12, "300"}, row{80, "80"}}) {
    cad::cg.cadtextheight = r.preference;
    setting(1) = "";
    dialogs->expectinput("Example, for 100 mm tall letters, enter: 100", "").expectinput("Width Scale Factor", "");
    cad::asktextheightwidth(0, 0, cancelled);
    EXPECT_EQ(setting(1), r.offered) << r.preference;
  }
}

TEST_F(cadstyle, cancelviewonlyandtheskippedprompts) {
  cad::cg.cadtextheight = 6;
  cad::cg.cadtextwidthfactor = 0.9f;
  setting(1) = "4";
  setting(2) = "1.2";
  flag cancelled = 0;
  dialogs->expectinput("Enter the Text Height", "");
  // With -1 as the second argument a blank height means cancel: the width is not asked for and the
  // style is left alone. With 0, further down, the same blank keeps the settings of 4 and 1.2 and
  // applies them.
  cad::asktextheightwidth(0, -1, cancelled);
  EXPECT_EQ(cancelled, -1);
  EXPECT_DOUBLE_EQ(activeheight(), 0);  // nothing applied
  cancelled = 0;
  dialogs->expectinput("Enter the Text Height", "").expectinput("Width Scale Factor", "");
  cad::asktextheightwidth(0, 0, cancelled);
  EXPECT_EQ(cancelled, 0);
  EXPECT_DOUBLE_EQ(activeheight(), 4);
  EXPECT_FLOAT_EQ(cad::cg.cadtextwidthfactor, 1.2f);

  settings::gs.isviewonly = -1;
  cad::cg.cadtextwidthfactor = 0.8f;
  // In view-only mode the preferences replace the drawing's own 4 and 1.2, and the height still
  // reaches the active style.
  cad::asktextheightwidth(0, -1, cancelled);  // no prompt at all
  EXPECT_EQ(setting(1), "6");
  EXPECT_EQ(setting(2), "0.8");
  EXPECT_DOUBLE_EQ(activeheight(), 6);
}

TEST_F(cadstyle, thetextstyleismadeandactive) {
  cad::cadensuretextstyle();  // no style named: nothing
  EXPECT_EQ(doc->textstyles.size(), 1u);
  doc->style("Standard")->height = 2.5;
  cad::cg.cadtextstyle = "romans";
  cad::cg.cadtextfont = "romans.shx";
  // The existing style differs from the preference just in its capitals, so it is found and
  // reused: the count stays at 2 and its width factor of 0.7 is set back to 1.
  doc->addstyle("ROMANS").widthfactor = 0.7;
  cad::cadensuretextstyle();
  ASSERT_EQ(doc->textstyles.size(), 2u);
  const platform::cad::textstyle* s = doc->style(doc->activestyle);
  EXPECT_EQ(s->name, "romans");  // IntelliCAD renames it as the preference writes it
  EXPECT_EQ(s->font, "romans.shx");
  // The height comes from Standard, the style in use before, so changing style does not change the
  // size of new text.
  EXPECT_DOUBLE_EQ(s->height, 2.5);
  EXPECT_DOUBLE_EQ(s->lastheight, 2.5);
  EXPECT_DOUBLE_EQ(s->widthfactor, 1.0);
  host(false);
  cad::cg.cadtextstyle = "SIMPLEX";
  cad::cadensuretextstyle();
  EXPECT_EQ(doc->activestyle, "SIMPLEX");
  EXPECT_DOUBLE_EQ(doc->style("SIMPLEX")->height, 2.5);
  // A colon is not allowed in a style name, so the style active before stays active.
  cad::cg.cadtextstyle = "BAD:NAME";
  cad::cadensuretextstyle();
  EXPECT_EQ(doc->activestyle, "SIMPLEX");

  platform::cad::document back;
  saveandopen(back);
  ASSERT_NE(back.style("SIMPLEX"), nullptr);
  EXPECT_EQ(back.style("SIMPLEX")->font, "romans.shx");
}

}  // namespace
