// The factory administration: the identity items it writes, the variant
// check and its unlock, and the erase and reset buttons, against the
// simulated device.
#include <algorithm>
#include <iterator>

#include "app/diag/factory_admin.h"
#include "app/diag/ident_data.h"
#include "tests/app/link/identity_items.h"
#include "tests/app/link/link_fixture.h"
#include "tests/sim/device/fault.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a fixed-length identity field from the text's bytes, cut or padded with zero bytes to
// `length`. For example, "-" with length 50 gives '-' followed by 49 zeros.
Bytes Field(std::string_view text, size_t length) {
  Bytes bytes(text.begin(), text.end());
  bytes.resize(length, 0);
  return bytes;
}
// Puts the two header bytes of an identity write in front of a field: 2, then the item number. The
// info text uses item 0.
Bytes WriteOf(uint8_t item, const Bytes& field) {
  Bytes data{2, item};
  std::copy(field.begin(), field.end(), std::back_inserter(data));
  return data;
}

// Each case pairs a text with the whole request expected for it. The expected data shows the field
// sizes: the serial field is 8 bytes, the date 4 and the info text 50.
TEST(IdentData, TextFieldsAreCutOrZeroFilledToTheirLength) {
  struct Case {
    IdentItem item;
    std::string text;
    Bytes data;
  };
  // The info-text cases show that text is turned into one byte per character before it is cut. A
  // 60-character text keeps its first 50, and a character that has no single-byte form comes out
  // as '?'.
  const Case cases[] = {
      {IDENT_SERIAL, "12345", {2, 1, '1', '2', '3', '4', '5', 0, 0, 0}},
      {IDENT_SERIAL, "87654321", {2, 1, '8', '7', '6', '5', '4', '3', '2', '1'}},
      {IDENT_SERIAL, "", {2, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Text put in by program code is not held to the edit's length: it is cut.
      {IDENT_SERIAL, "123456789", {2, 1, '1', '2', '3', '4', '5', '6', '7', '8'}},
      {IDENT_DATE, "0124", {2, 2, '0', '1', '2', '4'}},
      {IDENT_DATE, "1", {2, 2, '1', 0, 0, 0}},
      {IDENT_INFO_TEXT, "Prüfstand 3", WriteOf(0, Field("Pr\xFC" "fstand 3", 50))},
      {IDENT_INFO_TEXT, std::string(60, 'x'), WriteOf(0, Field(std::string(50, 'x'), 50))},
      {IDENT_INFO_TEXT, "Euro \xE2\x82\xAC, Pfeil \xE2\x86\x92", WriteOf(0, Field("Euro \x80, Pfeil ?", 50))},
  };
  // The text is streamed with the check, so a mismatch names the case that failed.
  for (const Case& c : cases) EXPECT_EQ(IdentTextRequest(c.item, c.text), c.data) << c.text;
  // A variant write carries a single byte, the variant, after the header bytes 2 and 3.
  EXPECT_EQ(IdentVariantRequest(101), (Bytes{2, 3, 101}));
}

// VariantValue reads the leading digits: "21a" gives 21, while "x3" and "" give 0. VariantByte
// keeps only the low byte, so "257" gives 1. Of these cases, IsValidVariant accepts 25, 11, 1 and
// 21.
TEST(IdentData, VariantValueAndCheck) {
  struct Case {
    const char* text;
    uint32_t value;
    uint8_t byte;
    bool valid;
  };
  const Case cases[] = {
      {"25", 25, 25, true}, {"4", 4, 4, false},     {"20", 20, 20, false}, {"11", 11, 11, true},
      {"1", 1, 1, true},    {"", 0, 0, false},      {"x3", 0, 0, false},   {"21a", 21, 21, true},
      {"101", 101, 101, false}, {"257", 257, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VariantValue(c.text), c.value) << c.text;
    EXPECT_EQ(VariantByte(c.text), c.byte) << c.text;
    // Validity is judged on the full value, not on the byte. So 257 is refused even though its
    // byte, 1, is a variant that passes.
    EXPECT_EQ(IsValidVariant(VariantValue(c.text)), c.valid) << c.text;
  }
}

// IdentFieldText stops at the first zero byte or at the field length, whichever comes first, and
// returns single-byte characters as UTF-8. So "12\0 99" gives "12", and "0124EXTRA" with length 4
// gives "0124".
TEST(IdentData, DeviceCopiesAreShownAsText) {
  EXPECT_EQ(IdentFieldText(std::string("00012345\0\0", 10), 8), "00012345");
  EXPECT_EQ(IdentFieldText(std::string("12\0" "99", 5), 8), "12");
  EXPECT_EQ(IdentFieldText("Pr\xFC" "fstand", 50), "Prüfstand");
  EXPECT_EQ(IdentFieldText("0124EXTRA", 4), "0124");
}

// Opens the factory-admin window for each test on top of the link fixture. TearDown drops form7_
// before LinkTest::TearDown, so the window goes before the link fixture is torn down.
class FactoryAdmin : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    form7_ = std::make_unique<ScopedForm<TForm7>>(Form7);
  }
  void TearDown() override {
    form7_.reset();
    LinkTest::TearDown();
  }
  TForm7& window() { return *Form7; }

  // The data of every identity write the device received, oldest first.
  std::vector<Bytes> IdentWrites() const {
    std::vector<Bytes> writes;
    // A frame counts as an identity write when its command byte at index 3 is CMD_IDENT_DATA and
    // it is longer than 9 bytes. Its data lies between the first six bytes and the last three, so
    // a 13-byte frame yields 4 data bytes.
    for (const auto& f : Received())
      if (f.size() > 9 && f[3] == CMD_IDENT_DATA) writes.push_back(Bytes(f.begin() + 6, f.end() - 3));
    return writes;
  }
  // Collects the texts of all message boxes recorded so far, in the order they were shown.
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& box : dialogs_.Boxes()) texts.push_back(box.request.text);
    return texts;
  }
  // Fills all four fields with values that the send-all test shows are accepted, including variant
  // 23.
  void FillAll() {
    window().Edit1->SetText("12345");
    window().Edit2->SetText("Waage 7");
    window().Edit3->SetText("0325");
    window().Edit4->SetText("23");
  }

 private:
  std::unique_ptr<ScopedForm<TForm7>> form7_;
};

TEST_F(FactoryAdmin, ASerialNumberOfFiveCharactersIsZeroFilled) {
  // DeviceInfoRead starts at 1 and is expected to be 0 afterwards, so a successful identity write
  // clears it. The only box is the link's "OK!".
  link().DeviceInfoRead = 1;
  window().Edit1->SetText("12345");
  // The answer is queued before the click, because the box is shown while the click handler runs.
  dialogs_.Answer(IDOK);
  window().Button1->Click();
  EXPECT_EQ(IdentWrites(), (std::vector<Bytes>{{2, 1, '1', '2', '3', '4', '5', 0, 0, 0}}));
  EXPECT_EQ(sim_.Model(1).serialNumber, "12345");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"OK!"});
  EXPECT_EQ(link().DeviceInfoRead, 0);
}

TEST_F(FactoryAdmin, AnEmptyInfoTextIsSentAsADashByItsOwnButton) {
  // The info-text button turns an empty edit into "-" and sends that, padded to 50 bytes.
  dialogs_.Answer(IDOK);
  window().Button2->Click();
  EXPECT_EQ(window().Edit2->Text(), "-");
  EXPECT_EQ(IdentWrites(), std::vector<Bytes>{WriteOf(0, Field("-", 50))});
  EXPECT_EQ(sim_.Model(1).infoText, "-");
}

TEST_F(FactoryAdmin, TheDateIsSentAsTyped) {
  // The date is not checked for sense: "1399" goes out byte for byte and lands in the model.
  window().Edit3->SetText("1399");
  dialogs_.Answer(IDOK);
  window().Button4->Click();
  EXPECT_EQ(IdentWrites(), (std::vector<Bytes>{{2, 2, '1', '3', '9', '9'}}));
  EXPECT_EQ(sim_.Model(1).productionDate, "1399");
}

TEST_F(FactoryAdmin, SendAllWithEmptyFieldsShowsTheFourMessagesAndSendsNothing) {
  // With all four fields empty, the button shows one hint per field in a fixed order (serial, info
  // text, date, variant), each titled "HINWEIS", and sends no frame. It also sets AdminDataMissing
  // to 1.
  for (int i = 0; i < 4; ++i) dialogs_.Answer(IDOK);
  window().Button5->Click();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Bitte Daten für S/N (Fabr.-Nr.) eingeben!",
                                                  "Bitte Daten für Infotext eingeben!",
                                                  "Bitte Daten für Produktionsdatum eingeben!",
                                                  "Bitte Daten für VD417-Variante eingeben!"}));
  for (const auto& box : dialogs_.Boxes()) EXPECT_EQ(box.request.title, "HINWEIS");
  EXPECT_TRUE(Received().empty());
  EXPECT_EQ(window().AdminDataMissing, 1);
  // While data is missing, leaving the variant field checks nothing.
  window().Edit4->SetText("4");
  // While AdminDataMissing is set, leaving Edit4 with "4", a variant refused elsewhere, opens no
  // fifth box.
  FireEvent(window().Edit4->OnExit, window().Edit4);
  EXPECT_EQ(dialogs_.Boxes().size(), 4u);
}

TEST_F(FactoryAdmin, SendAllWritesVariantSerialDateAndInfoTextThenSaysOk) {
  window().Edit1->SetText("12345");
  for (int i = 0; i < 3; ++i) dialogs_.Answer(IDOK);
  // The first click finds three empty fields and uses up the three queued answers.
  window().Button5->Click();  // three fields missing
  ASSERT_EQ(dialogs_.Boxes().size(), 3u);
  FillAll();
  // Five answers are queued: four for the link's "OK!" after each write, and one for the window's
  // own box.
  for (int i = 0; i < 5; ++i) dialogs_.Answer(IDOK);
  window().Button5->Click();
  // The writes go out in the order variant, serial, date, info text, which differs from the order
  // of the hints.
  EXPECT_EQ(IdentWrites(), (std::vector<Bytes>{Bytes{2, 3, 23}, Bytes{2, 1, '1', '2', '3', '4', '5', 0, 0, 0},
                                               Bytes{2, 2, '0', '3', '2', '5'}, WriteOf(0, Field("Waage 7", 50))}));
  const devsim::DeviceModel m = sim_.Model(1);
  EXPECT_EQ(m.variant, 23);
  EXPECT_EQ(m.serialNumber, "12345");
  EXPECT_EQ(m.productionDate, "0325");
  EXPECT_EQ(m.infoText, "Waage 7");
  // The link's "OK!" for each write, then the window's own.
  const std::vector<std::string> texts = BoxTexts();
  // The first three boxes are the hints from the earlier click, so they are skipped.
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 3, texts.end()),
            (std::vector<std::string>{"OK!", "OK!", "OK!", "OK!", "OK!"}));
  EXPECT_EQ(dialogs_.Boxes().back().request.title, "HINWEIS");
}

TEST_F(FactoryAdmin, SendAllSaysErrorWhenAnyWriteFailed) {
  FillAll();
  struct Case {
    const char* name;
    devsim::FaultKind kind;
  };
  // The first write (the variant) fails; the last three succeed.
  for (const Case& c : {Case{"device error", devsim::FaultKind::ErrorStatus},
                        Case{"no answer", devsim::FaultKind::NoAnswer}}) {
    SCOPED_TRACE(c.name);
    const size_t before = dialogs_.Boxes().size();
    // The fault count depends on the kind, so that in both cases only the first write, the
    // variant, fails.
    sim_.InjectFault(1, devsim::Fault(c.kind).On(CMD_IDENT_DATA).Times(c.kind == devsim::FaultKind::NoAnswer ? 2 : 1));
    for (int i = 0; i < 4; ++i) dialogs_.Answer(IDOK);
    window().Button5->Click();
    ASSERT_GT(dialogs_.Boxes().size(), before);
    // When any write fails, the window's closing box reads "FEHLER!" under the title "FEHLER" in
    // place of "OK!".
    EXPECT_EQ(dialogs_.Boxes().back().request.text, "FEHLER!");
    EXPECT_EQ(dialogs_.Boxes().back().request.title, "FEHLER");
    // The link confirmed only the three good writes.
    EXPECT_EQ(dialogs_.Boxes().size(), before + 4);
    // Faults and the error count are reset, so the second case starts from the same state as the
    // first.
    sim_.ClearFaults(1);
    link().CommErrorCount = 0;
  }
}

TEST_F(FactoryAdmin, TheVariantCheckWhileLockedAndUnlocked) {
  struct Case {
    const char* text;
    bool refused;
  };
  // While the variant is locked, leaving Edit4 accepts "25" and "3" but refuses "4", "20" and an
  // empty field, each refusal with one error-icon box.
  for (const Case& c : {Case{"25", false}, Case{"4", true}, Case{"20", true}, Case{"", true}, Case{"3", false}}) {
    SCOPED_TRACE(c.text);
    const size_t before = dialogs_.Boxes().size();
    // An answer is queued only when a box is expected, so an extra box would show up in the count
    // check below.
    if (c.refused) dialogs_.Answer(IDOK);
    window().Edit4->SetText(c.text);
    FireEvent(window().Edit4->OnExit, window().Edit4);
    ASSERT_EQ(dialogs_.Boxes().size(), before + (c.refused ? 1 : 0));
    if (c.refused) {
      EXPECT_EQ(dialogs_.Boxes().back().request.text, "Falsche VD417-Variante!");
      EXPECT_EQ(dialogs_.Boxes().back().request.icon, BoxIcon::Error);
    }
  }

  // Locked, the variant's own button and "Senden aller Daten" refuse it too.
  FillAll();
  // "4" is refused both by the variant's own button and by send-all, and no identity write leaves.
  window().Edit4->SetText("4");
  dialogs_.Answer(IDOK);
  window().Button10->Click();
  dialogs_.Answer(IDOK);
  window().Button5->Click();
  EXPECT_EQ(BoxTexts().back(), "Falsche VD417-Variante!");
  EXPECT_TRUE(IdentWrites().empty());

  // Unlocked: three characters, red, no check, the factory-calibration erase offered.
  window().Label4->Click();
  // A click on Label4 unlocks the variant: three characters are allowed, so "101" fits, the text
  // turns red and Button7 appears.
  EXPECT_EQ(window().VariantUnlocked, 1);
  EXPECT_EQ(window().Edit4->MaxLength(), 3);
  EXPECT_EQ(window().Edit4->Font().Color(), clRed);
  EXPECT_TRUE(window().Button7->Visible());
  window().Edit4->SetText("101");
  const size_t before = dialogs_.Boxes().size();
  // "101", which the check refuses, passes the exit check while the variant is unlocked, and its
  // button writes it as the single byte 101.
  FireEvent(window().Edit4->OnExit, window().Edit4);
  EXPECT_EQ(dialogs_.Boxes().size(), before);
  dialogs_.Answer(IDOK);
  window().Button10->Click();
  EXPECT_EQ(IdentWrites(), (std::vector<Bytes>{{2, 3, 101}}));
  EXPECT_EQ(sim_.Model(1).variant, 101);

  // A second click on Label4 locks the variant again and reverses each change.
  window().Label4->Click();
  EXPECT_EQ(window().VariantUnlocked, 0);
  EXPECT_EQ(window().Edit4->MaxLength(), 2);
  EXPECT_EQ(window().Edit4->Font().Color(), clBlack);
  EXPECT_FALSE(window().Button7->Visible());
}

TEST_F(FactoryAdmin, ActivationShowsTheDevicesIdentityOnlyWhileTheLinkHasIt) {
  // Activation copies the link's identity into the edits only while DeviceInfoRead is 1. The info
  // text is held in single-byte form and shown as UTF-8.
  link().SerialNumberText = "00012345";
  link().ProductionDateText = "0124";
  link().InfoText = "Pr\xFC" "fstand";
  link().DeviceVariant = 21;
  link().DeviceInfoRead = 1;
  FireEvent(window().OnActivate, &window());
  EXPECT_EQ(window().Edit1->Text(), "00012345");
  EXPECT_EQ(window().Edit3->Text(), "0124");
  EXPECT_EQ(window().Edit2->Text(), "Prüfstand");
  EXPECT_EQ(window().Edit4->Text(), "21");

  // After a write the fields stay as typed.
  window().Edit1->SetText("777");
  dialogs_.Answer(IDOK);
  // The write clears DeviceInfoRead, so the next activation leaves the typed "777" in place.
  window().Button1->Click();
  FireEvent(window().OnActivate, &window());
  EXPECT_EQ(window().Edit1->Text(), "777");
}

TEST_F(FactoryAdmin, EraseSetupEraseFactoryCalibrationAndReset) {
  // Each channel's factory calibration gets its own fill byte and one set-up byte is set, so each
  // erase shows up as 0xFF.
  sim_.WithDevice(1, [](devsim::DeviceModel& m) {
    m.channels[0].factoryCal.fill(0x11);
    m.channels[1].factoryCal.fill(0x22);
    m.memory[devsim::SETUP_BASE_1 + 4] = 0x12;
  });
  // "Setup löschen": the click returns at once; the link's "OK!" follows the
  // answer (and its warning that the device now runs on its default set-up).
  window().Button8->Click();
  // Button8 queues its request and returns before any box is answered. The two answers are for the
  // link's boxes, which come later.
  EXPECT_EQ(link().PendingCount, 1);
  dialogs_.Answer(IDOK);
  dialogs_.Answer(IDOK);
  ASSERT_TRUE(link().WaitUntilIdle());
  EXPECT_EQ(sim_.Model(1).memory[devsim::SETUP_BASE_1 + 4], 0xFF);
  const std::vector<std::string> texts = BoxTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "OK!"), texts.end());
  const size_t boxes = dialogs_.Boxes().size();

  window().Button7->Click();
  ASSERT_TRUE(link().WaitUntilIdle());
  const std::array<uint8_t, 8> erased{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // The model is polled until both channels' factory calibration reads as all 0xFF.
  ASSERT_TRUE(PumpUntil([&] {
    const devsim::DeviceModel m = sim_.Model(1);
    return m.channels[0].factoryCal == erased && m.channels[1].factoryCal == erased;
  }));
  std::vector<Bytes> erases;
  for (const auto& f : Received())
    if (f[3] == CMD_FACTORY_DATA) erases.push_back(Bytes(f.begin() + 6, f.end() - 3));
  // Sorting compares the two erase requests as a set rather than in the order they arrived.
  std::sort(erases.begin(), erases.end());
  // Each erase carries 0x96 followed by a channel index, 0 or 1.
  EXPECT_EQ(erases, (std::vector<Bytes>{{0x96, 0}, {0x96, 1}}));
  EXPECT_EQ(dialogs_.Boxes().size(), boxes);  // sent without awaiting answers

  const int resets = sim_.Model(1).resetCount;
  window().Button9->Click();
  ASSERT_TRUE(link().WaitUntilIdle());
  ASSERT_TRUE(PumpUntil([&] { return sim_.Model(1).resetCount == resets + 1; }));
  const auto frames = Received();
  // The last frame is the reset, and its first data byte, 0, selects the hard reset.
  EXPECT_EQ(frames.back()[3], CMD_RESET);
  EXPECT_EQ(frames.back()[6], 0);  // the hard reset
}

// After a device whose identity was filled in, another one is identified and
// one of its items is not read: no field keeps the device before's text, so
// that "Senden aller Daten" cannot write it into this device; what the user
// typed stays.
TEST_F(FactoryAdmin, NoFieldKeepsTheIdentityOfTheDeviceBeforeWhenAnItemWasNotRead) {
  AwaitItemAnswersPatiently(link(), sim_, kPatientTimeoutMs);
  struct Case {
    const char* name;
    uint8_t item;
  };
  // One item is left unread on the second device in each case. This includes the hardware version,
  // which has no edit in this window.
  const Case cases[] = {{"info text", IDENT_INFO_TEXT},
                        {"serial number", IDENT_SERIAL},
                        {"production date", IDENT_DATE},
                        {"variant", IDENT_VARIANT},
                        {"hardware version", IDENT_HARDWARE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim_.WithDevice(1, FirstDevice);
    ASSERT_EQ(link().IdentifyDevice(), 0);
    // The first device's identity fills the edits.
    FireEvent(window().OnActivate, &window());
    ASSERT_EQ(window().Edit1->Text(), "00012345");
    ASSERT_EQ(window().Edit4->Text(), "21");
    // A date typed by the user, which must survive the change of device.
    window().Edit3->SetText("1225");  // typed by the user
    window().Close();

    sim_.WithDevice(1, SecondDevice);
    sim_.InjectFault(1, ItemNotRead(c.item));
    // The variant's read stops the identification as for a silent device; its message is not the point here.
    link().DeviceSearchOffered = 1;
    link().IdentifyDevice();
    FireEvent(window().OnActivate, &window());

    // Every field filled from the device is cleared, whichever item failed to read, while the
    // typed date stays.
    EXPECT_EQ(window().Edit1->Text(), "");
    EXPECT_EQ(window().Edit2->Text(), "");
    EXPECT_EQ(window().Edit3->Text(), "1225");
    EXPECT_EQ(window().Edit4->Text(), "");
    // The log is cleared so that IdentWrites sees only this send.
    sim_.Log().Clear();
    const size_t boxes = dialogs_.Boxes().size();
    // The three cleared fields each give a hint, so send-all writes nothing.
    for (int i = 0; i < 3; ++i) dialogs_.Answer(IDOK);
    window().Button5->Click();
    EXPECT_EQ(dialogs_.Boxes().size(), boxes + 3);
    EXPECT_TRUE(IdentWrites().empty());
    link().DeviceSearchOffered = 0;
  }
}

}  // namespace
