// The service window as the program's main window: the first activation,
// the supervisor's expert view, the port set-up entry, the option entries
// and their ini keys, and every caption in both languages.
#include <QComboBox>

#include "app/params/log_memory.h"
#include "app/common/text_table.h"
#include "app/service/load_calibration.h"
#include "tests/app/shell/program_fixture.h"
#include "tests/support/scoped_form.h"

namespace {

// Substring test, so a file's text need not match in full. An empty part always matches, since
// find returns 0.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ServiceShell : public ProgramTest {};

TEST_F(ServiceShell, OnlyTheFirstActivationStartsTheProgram) {
  // The ini is written before Start, so the first activation reads lang=1 and turns the captions
  // English, which is why Button1 reads "Connect".
  WriteFile(IniPath(), "[RTV482]\nlang=1\n");
  Start();
  EXPECT_EQ(link().Options.lang, 1);
  EXPECT_EQ(service().Button1->Caption(), "Connect");
  EXPECT_FALSE(service().GroupBox1->Enabled());
  EXPECT_FALSE(service().Label19->Visible());
  // No brutto_netto_mode key is given, and the mode still starts at 2. The expert-view test sees
  // the same 2 after leaving the view.
  EXPECT_EQ(service().GrossNetMode, 2);

  // Later activations leave the settings alone and only refresh the window.
  WriteFile(IniPath(), "[RTV482]\nlang=0\n");
  // Each of these four values is set to something a refresh must undo, so each assertion below
  // shows one reset done by a later activation. The ini now says lang=0, to show that it is not
  // read again.
  service().Label11->SetCaption("1 : 5.00");
  service().Button8->SetVisible(true);
  service().SetupFromFile = 1;
  service().Beenden1->SetEnabled(false);
  link().Hide();
  service().Hide();
  service().Activate();
  // Still 1, because the second activation did not reread the ini, whose lang is now 0.
  EXPECT_EQ(link().Options.lang, 1);
  EXPECT_EQ(service().Label11->Caption(), "");
  EXPECT_FALSE(service().Button8->Visible());
  EXPECT_EQ(service().SetupFromFile, 0);
  EXPECT_TRUE(service().Beenden1->Enabled());
}

TEST_F(ServiceShell, TheExpertViewShowsAndHidesEveryExpertItem) {
  // Form22 and Form25 are put under ScopedForm before Start. Form22's Button5 is one of the probed
  // items.
  ScopedForm<TForm22> form22(Form22);
  ScopedForm<TForm25> form25(Form25);
  Start();
  link().DeviceType = 1;
  // One expert-view control. It has a label for failure messages, a probe that reads its current
  // state, and whether it is shown right after Start. Some probes require both Visible and
  // Enabled.
  struct Item {
    const char* name;
    std::function<bool()> shown;
    bool shownAtStart;
  };
  TForm21& w = service();
  const std::vector<Item> items{
      {"activity panel", [&] { return w.Panel2->Visible(); }, false},
      {"separator", [&] { return w.N4->Visible() && w.N4->Enabled(); }, false},
      {"program log", [&] { return w.LogFunktion1->Visible() && w.LogFunktion1->Enabled(); }, false},
      {"multipoint button", [] { return Form22->Button5->Visible(); }, false},
      {"soft reset", [&] { return w.SoftReset1->Visible(); }, false},
      {"hardware reset", [&] { return w.ResetVD4171->Visible(); }, true},
      {"internal calibration", [&] { return w.KalibrierungIntern1->Visible(); }, false},
      {"external calibration", [&] { return w.KalibrierungExtern1->Visible(); }, false},
      {"admin menu", [&] { return w.Admin1->Visible(); }, false},
      {"check device", [&] { return w.CheckConnect1->Visible(); }, false},
      {"cyclic broadcast", [] { return Form9->CheckBox17->Visible() && Form9->Edit1->Visible(); }, false},
      {"cycle unit", [] { return Form9->Label19->Visible(); }, false},
  };
  // Baseline: after the start only the hardware reset entry is visible, and every other item is
  // hidden.
  for (const Item& item : items) EXPECT_EQ(item.shown(), item.shownAtStart) << item.name;

  // Without supervisor mode the label does nothing.
  w.Label7Click(nullptr);
  // With SupervisorMode still 0, the click leaves ExpertView at 0 and no item changes.
  EXPECT_EQ(link().ExpertView, 0);
  for (const Item& item : items) EXPECT_EQ(item.shown(), item.shownAtStart) << item.name;

  link().SupervisorMode = 1;
  // With SupervisorMode set, one click turns the view on, and every probe reports true.
  w.Label7Click(nullptr);
  EXPECT_EQ(link().ExpertView, 1);
  for (const Item& item : items) EXPECT_TRUE(item.shown()) << item.name;
  EXPECT_TRUE(w.Inkrementalwerte1->Visible());

  // Gross mode and status panels 1 and 4 are changed while the view is on, so the next click can
  // be seen resetting them: GrossNetMode goes back to 2 and both panels become empty.
  w.Brutto1->Click();
  ASSERT_EQ(w.GrossNetMode, 1);
  w.StatusBar1->SetPanelText(1, "OK");
  w.StatusBar1->SetPanelText(4, "02 01 05");
  // The second click turns the view off. Now every probe must be false, including the hardware
  // reset entry, which was visible before the view was first shown.
  w.Label7Click(nullptr);
  EXPECT_EQ(link().ExpertView, 0);
  for (const Item& item : items) EXPECT_FALSE(item.shown()) << item.name;
  // The entry that the view showed stays.
  EXPECT_TRUE(w.Inkrementalwerte1->Visible());
  EXPECT_EQ(w.GrossNetMode, 2);
  EXPECT_EQ(w.StatusBar1->Panel(1).Text, "");
  EXPECT_EQ(w.StatusBar1->Panel(4).Text, "");
}

TEST_F(ServiceShell, ThePortChosenInTheServiceWindowIsStoredAtTheEnd) {
  Start();
  // Both values are set to nonzero so the two dialog outcomes can be told apart by which of them
  // gets cleared.
  link().CommErrorCount = 3;
  link().BaudRateFound = 1;
  // Closed without a change: only the error count of the link is reset.
  OnPortDialog([](ComPortSetupDialog* d) { d->reject(); });
  service().Schnittstelle1->Click();
  EXPECT_EQ(link().CommErrorCount, 0);
  EXPECT_EQ(link().BaudRateFound, 1);

  // Editing both combo boxes and accepting takes the new port and baud rate. The port is applied
  // to ComPort1 at once, before anything is stored.
  OnPortDialog([](ComPortSetupDialog* d) {
    d->PortBox()->setEditText("/dev/ttyUSB3");
    d->BaudRateBox()->setEditText("19200");
    d->accept();
  });
  service().Schnittstelle1->Click();
  EXPECT_EQ(link().ComPort1->Port(), "/dev/ttyUSB3");
  EXPECT_EQ(link().BaudRateFound, 0) << "another baud rate is searched again";

  // The port reaches rs232.ini only when the program ends through Button2Click.
  service().Button2Click(nullptr);
  const std::string com = ReadFile(Path("rs232.ini"));
  // Contains is used instead of full equality because rs232.ini may hold other keys besides these
  // two.
  EXPECT_TRUE(Contains(com, "Port=/dev/ttyUSB3")) << com;
  EXPECT_TRUE(Contains(com, "BaudRate=19200")) << com;
}

TEST_F(ServiceShell, EachOptionEntryChangesItsIniKey) {
  Start();
  link().SupervisorMode = 1;
  service().Label7Click(nullptr);  // the expert view shows "Check Gerät"
  // An option entry, the ini section its key belongs to, and the exact line expected in that
  // section once the entry is checked.
  struct Option {
    TMenuItem* entry;
    const char* section;
    const char* on;
  };
  TForm21& w = service();
  const Option options[] = {
      {w.AutomatischeBaudratenerkennung1, "[COM]", "auto_baud=1"},
      {w.RS4851, "[COM]", "rs485=1"},
      {w.CheckConnect1, "[COM]", "check_connect=1"},
      {w.SetuplesenbeiNeuVerbinden1, "[COM]", "setup_reconnect=1"},
      {w.Brutto1, "[RTV482]", "brutto_netto_mode=1"},
      {w.Tarierung1, "[RTV482]", "button_tar_null=1"},
  };
  // The handlers run as the entries' clicks; the start hides the baud-rate entry.
  for (const Option& o : options) {
    o.entry->OnClick(o.entry);
    // One handler call must leave each entry checked.
    EXPECT_TRUE(o.entry->Checked()) << o.on;
  }
  // Ending through Button2Click writes the ini, which is then searched section by section.
  service().Button2Click(nullptr);
  const std::string ini = ReadFile(IniPath());
  for (const Option& o : options) {
    // The key is looked for only between its section header and the next '['. That way a
    // same-named key in another section cannot satisfy the check.
    const size_t section = ini.find(o.section);
    ASSERT_NE(section, std::string::npos) << ini;
    // For the last section find returns npos, and substr then takes the rest of the file.
    const size_t next = ini.find('[', section + 1);
    // The line is matched with a newline on both sides, so rs485=1 cannot match a line such as
    // rs485=10.
    EXPECT_TRUE(Contains(ini.substr(section, next - section), std::string("\n") + o.on + "\n")) << o.on << "\n" << ini;
  }
}

TEST_F(ServiceShell, TogglesSwitchTheirKeyBackOff) {
  Start();
  TForm21& w = service();
  // These three entries are toggles: two handler calls bring each back to unchecked, and its
  // Options field back to 0.
  for (TMenuItem* entry : {w.AutomatischeBaudratenerkennung1, w.SetuplesenbeiNeuVerbinden1, w.CheckConnect1}) {
    entry->OnClick(entry);
    EXPECT_TRUE(entry->Checked());
    entry->OnClick(entry);
    EXPECT_FALSE(entry->Checked());
  }
  EXPECT_EQ(link().Options.auto_baud, 0);
  EXPECT_EQ(link().Options.setup_reconnect, 0);
  EXPECT_EQ(link().Options.check_connect, 0);
  // Netto1 is not a toggle. It sets brutto_netto_mode and GrossNetMode both to 2.
  w.Netto1->Click();
  EXPECT_EQ(link().Options.brutto_netto_mode, 2);
  EXPECT_EQ(w.GrossNetMode, 2);
}

// One row of the caption check. It has a name for failure messages, a reader for the component's
// current caption, and its row in TextTable, whose English text is expected in English. It also
// holds the German text expected otherwise.
struct CaptionRow {
  const char* name;
  std::function<std::string(TForm21&)> text;
  int row;
  const char* german;
};

// Turns a pointer to a TForm21 menu member into a reader of that item's caption, so the table can
// name members before a window exists.
std::function<std::string(TForm21&)> Menu(TMenuItem* TForm21::*item) {
  return [item](TForm21& w) { return (w.*item)->Caption(); };
}
// Does the same as Menu for labels, group boxes, check boxes and buttons; any control type with
// Caption() fits.
template <class Control>
std::function<std::string(TForm21&)> Shown(Control* TForm21::*control) {
  return [control](TForm21& w) { return (w.*control)->Caption(); };
}

// The window's captions: every component with its row and its German text.
std::vector<CaptionRow> CaptionTable() {
  // Rows are not in ascending order (Terminal1 is row 90, placed between rows 86 and 87), some
  // numbers are skipped, and Label19 and Label20 share row 142. The row number, not the position
  // in the table, selects the English text.
  return {
      {"Form21", [](TForm21& w) { return w.Caption(); }, 62, "Serviceprogramm RTV482"},
      {"Datei1", Menu(&TForm21::Datei1), 63, "Datei"},
      {"ffnen1", Menu(&TForm21::ffnen1), 64, "Öffnen"},
      {"Speichern1", Menu(&TForm21::Speichern1), 65, "Speichern"},
      {"Speichernunter1", Menu(&TForm21::Speichernunter1), 66, "Speichern unter..."},
      {"Beenden1", Menu(&TForm21::Beenden1), 67, "Beenden"},
      {"Kalibrieren1", Menu(&TForm21::Kalibrieren1), 68, "Kalibrieren"},
      {"Kanal1", Menu(&TForm21::Kanal1), 69, "Lastkalibrierung - Kanal 1"},
      {"Kanal2", Menu(&TForm21::Kanal2), 70, "Lastkalibrierung - Kanal 2"},
      {"Parameter1", Menu(&TForm21::Parameter1), 71, "Parameter"},
      {"ParameterKanal01", Menu(&TForm21::ParameterKanal01), 72, "Wägetechnische Parameter"},
      {"ParameterGlobal10", Menu(&TForm21::ParameterGlobal10), 73, "Wägetechnische Parameter - Allgemein"},
      {"ParameterKanal11", Menu(&TForm21::ParameterKanal11), 74, "Wägetechnische Parameter - Kanal 1"},
      {"ParameterKanal12", Menu(&TForm21::ParameterKanal12), 75, "Wägetechnische Parameter - Kanal 2"},
      {"ParameterExb11", Menu(&TForm21::ParameterExb11), 76, "Digitale Eingänge + Inkrementalgeber"},
      {"ParameterExb12", Menu(&TForm21::ParameterExb12), 77, "Relais 1/2"},
      {"Extras1", Menu(&TForm21::Extras1), 78, "Extras"},
      {"Optionen1", Menu(&TForm21::Optionen1), 79, "Optionen"},
      {"Sprache1", Menu(&TForm21::Sprache1), 80, "Sprache"},
      {"Deutsch1", Menu(&TForm21::Deutsch1), 81, "Deutsch"},
      {"Englisch1", Menu(&TForm21::Englisch1), 82, "Englisch"},
      {"Schnittstelle1", Menu(&TForm21::Schnittstelle1), 83, "Schnittstelle"},
      {"Schnittstellentyp1", Menu(&TForm21::Schnittstellentyp1), 84, "Schnittstellentyp"},
      {"RS2321", Menu(&TForm21::RS2321), 85, "RS232"},
      {"RS4851", Menu(&TForm21::RS4851), 86, "RS485"},
      {"Terminal1", Menu(&TForm21::Terminal1), 90, "Terminal"},
      {"AutomatischeBaudratenerkennung1", Menu(&TForm21::AutomatischeBaudratenerkennung1), 87,
       "Automatische Baudratenerkennung"},
      {"CheckConnect1", Menu(&TForm21::CheckConnect1), 88, "Check Gerät"},
      {"ShowVD4171", Menu(&TForm21::ShowVD4171), 89, "Übersicht angeschlossene Geräte - RS485"},
      {"ButtonFunktion1", Menu(&TForm21::ButtonFunktion1), 91, "Button-Funktion"},
      {"Tarierung1", Menu(&TForm21::Tarierung1), 92, "Tarierung"},
      {"Nullung1", Menu(&TForm21::Nullung1), 93, "Nullung"},
      {"BruttoNetto1", Menu(&TForm21::BruttoNetto1), 94, "Anzeige Brutto/Netto"},
      {"Brutto1", Menu(&TForm21::Brutto1), 95, "Brutto"},
      {"Netto1", Menu(&TForm21::Netto1), 96, "Netto"},
      {"Profibus1", Menu(&TForm21::Profibus1), 97, "Profibus aktiv"},
      {"Logfunktionaktiv1", Menu(&TForm21::Logfunktionaktiv1), 98, "Logfunktion aktiv"},
      {"Logfunktionen1", Menu(&TForm21::Logfunktionen1), 99, "Logfunktionen - Kanal 1"},
      {"LogFunktion1", Menu(&TForm21::LogFunktion1), 100, "Programm-Logfunktion"},
      {"KontModeGewichtswerte1", Menu(&TForm21::KontModeGewichtswerte1), 101, "Kont. Mode - Gewichtswerte"},
      {"DemoMode1", Menu(&TForm21::DemoMode1), 102, "Programm im Demo-Mode"},
      {"DefaultSetupinVD4171", Menu(&TForm21::DefaultSetupinVD4171), 103, "Default-Setup in Gerät"},
      {"RTCinVD417stellen1", Menu(&TForm21::RTCinVD417stellen1), 104, "RTC in Gerät stellen"},
      {"ResetLKZ1", Menu(&TForm21::ResetLKZ1), 105, "Reset LKZ"},
      {"WerteBandwaage1", Menu(&TForm21::WerteBandwaage1), 106, "Werte Dosierwaage"},
      {"SoftReset1", Menu(&TForm21::SoftReset1), 107, "Gerät -> Software-Reset"},
      {"ResetVD4171", Menu(&TForm21::ResetVD4171), 108, "Gerät -> Hardware-Reset"},
      {"SetuplesenbeiNeuVerbinden1", Menu(&TForm21::SetuplesenbeiNeuVerbinden1), 109,
       "Setup lesen bei Neu-Verbinden"},
      {"SetupBackup1", Menu(&TForm21::SetupBackup1), 110, "Setup -> Backup"},
      {"SetupRestore1", Menu(&TForm21::SetupRestore1), 111, "Setup -> Restore"},
      {"Admin1", Menu(&TForm21::Admin1), 112, "Admin"},
      {"ProduktionPrfung1", Menu(&TForm21::ProduktionPrfung1), 113, "Produktion/Prüfung"},
      {"Werkseinstellungen1", Menu(&TForm21::Werkseinstellungen1), 114, "Werkseinstellungen"},
      {"FlashUpdate1", Menu(&TForm21::FlashUpdate1), 115, "Flash-Update"},
      {"KalibrierungIntern1", Menu(&TForm21::KalibrierungIntern1), 116, "Kalibrierung intern"},
      {"KalibrierungExtern1", Menu(&TForm21::KalibrierungExtern1), 117, "Kalibrierung extern"},
      {"Debug1", Menu(&TForm21::Debug1), 118, "Debug"},
      {"ADCDebug1", Menu(&TForm21::ADCDebug1), 119, "ADC-Debug"},
      {"Setup1", Menu(&TForm21::Setup1), 120, "Setup"},
      {"SetupRO", Menu(&TForm21::SetupRO), 121, "Setup geschützt"},
      {"RS232Data1", Menu(&TForm21::RS232Data1), 122, "RS232-Fenster"},
      {"RS232Logging1", Menu(&TForm21::RS232Logging1), 123, "RS232-Logging"},
      {"KontGewichtsmodebeenden1", Menu(&TForm21::KontGewichtsmodebeenden1), 124, "Kont. Gewichtsmode beenden"},
      {"ErrorCodes1", Menu(&TForm21::ErrorCodes1), 125, "Error-Codes"},
      {"Inkrementalwerte1", Menu(&TForm21::Inkrementalwerte1), 126, "EXB/Inkrementalgeberwerte"},
      {"Hilfe1", Menu(&TForm21::Hilfe1), 127, "Hilfe"},
      {"Hilfe2", Menu(&TForm21::Hilfe2), 128, "Bedienungsanleitung"},
      {"Info1", Menu(&TForm21::Info1), 129, "Info"},
      {"Label15", Shown(&TForm21::Label15), 130, "Setup und Kennwertkalibrierung"},
      {"Label1", Shown(&TForm21::Label1), 131, "Nennkennwert"},
      {"Label2", Shown(&TForm21::Label2), 132, "Masseinheit"},
      {"Label5", Shown(&TForm21::Label5), 133, "Anzahl Stellen der Messwertübertragung"},
      {"Label4", Shown(&TForm21::Label4), 134, "Eingangssignal bei Nennkennwert"},
      {"Label3", Shown(&TForm21::Label3), 135, "Eingangssignal"},
      {"Label6", Shown(&TForm21::Label6), 136, "Interne Abtastrate [1/s]"},
      {"Label7", Shown(&TForm21::Label7), 137, "Geräteadresse"},
      {"Label26", Shown(&TForm21::Label26), 138, "Setup schreibgeschützt!"},
      {"GroupBox1", Shown(&TForm21::GroupBox1), 139, "Kanal 1"},
      {"GroupBox2", Shown(&TForm21::GroupBox2), 140, "Kanal 2"},
      {"GroupBox3", Shown(&TForm21::GroupBox3), 141, "Gerätedaten"},
      {"Label19", Shown(&TForm21::Label19), 142, "Lastkalibriert"},
      {"Label20", Shown(&TForm21::Label20), 142, "Lastkalibriert"},
      {"CheckBox1", Shown(&TForm21::CheckBox1), 143, "Aktiv"},
      {"Button1", Shown(&TForm21::Button1), 152, "Verbinden"},
      {"Button2", Shown(&TForm21::Button2), 154, "Beenden"},
      {"Button3", Shown(&TForm21::Button3), 155, "Setup von Gerät lesen"},
      {"Button4", Shown(&TForm21::Button4), 156, "Setup in Gerät schreiben"},
  };
}

TEST_F(ServiceShell, EveryCaptionInBothLanguages) {
  Start();
  // In each language, the unit lists of ComboBox1 and ComboBox5 must match these eight entries in
  // order.
  const std::vector<std::string> unitsDe{"Kilogramm", "Tonne", "Gramm",  "Pfund",
                                         "Unze",      "Newton", "Kilonewton", "Freie Masseinheit"};
  const std::vector<std::string> unitsEn{"Kilogram", "Ton",    "Gram",       "Pound",
                                         "Ounce",    "Newton", "Kilonewton", "Free unit"};
  // English runs first, then German, so the German pass shows that switching back restores every
  // caption.
  for (int lang : {1, 0}) {
    // Label14 gets a caption before each language click, and the click must clear it; the check
    // comes at the end of the loop body.
    service().Label14->SetCaption("Programm im Demo-Mode!");
    (lang == 1 ? service().Englisch1 : service().Deutsch1)->Click();
    for (const CaptionRow& c : CaptionTable()) {
      // German expectations come from the table, English ones from TextTable at the row. For
      // example, Form21's caption is row 62. The row number is printed on failure.
      const std::string expected = lang == 0 ? c.german : TextTable[static_cast<size_t>(c.row)].English;
      EXPECT_EQ(c.text(service()), expected) << c.name << " row " << c.row;
    }
    for (TComboBox* list : {service().ComboBox1, service().ComboBox5}) {
      std::vector<std::string> items;
      for (int i = 0; i < list->ItemCount(); ++i) items.push_back(list->Item(i));
      EXPECT_EQ(items, lang == 0 ? unitsDe : unitsEn);
    }
    EXPECT_EQ(service().Label14->Caption(), "");
  }
  // Some English rows that do not translate word for word.
  service().Englisch1->Click();
  EXPECT_EQ(service().ParameterGlobal10->Caption(), "Weighing related parameter - Misc. parameter");
  EXPECT_EQ(service().Schnittstelle1->Caption(), "Comport");
  EXPECT_EQ(service().Werkseinstellungen1->Caption(), "Load default setup");
  EXPECT_EQ(service().Label7->Caption(), "Device adress");
  EXPECT_EQ(service().Button2->Caption(), "Exit");
}

}  // namespace
