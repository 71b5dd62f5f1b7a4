// The theoretical calibration window against the simulated device: the
// checks of the four typed values in their order, the telegrams of a valid
// entry, and the stop at a request that the device does not take.
#include "app/test_window/wait_window.h"
#include "tests/app/diag/calibration_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using devsim::Fault;
using devsim::FaultKind;

class TheoreticalCalibration : public CalibrationTest {
 protected:
  TForm19& window19() { return *Form19; }

  // Fills the four edits in this order: zero signal, zero weight, end signal, end weight.
  void Type(const std::array<const char*, 4>& texts) {
    window19().Edit1->SetText(texts[0]);
    window19().Edit2->SetText(texts[1]);
    window19().Edit3->SetText(texts[2]);
    window19().Edit4->SetText(texts[3]);
  }
};

TEST_F(TheoreticalCalibration, EveryRefusalInItsOrderAndNothingSent) {
  struct Case {
    std::array<const char*, 4> typed;  // zero signal, zero weight, end signal, end weight
    const char* text;
    int field;  // the edit that gets the focus: 1..4
  };
  // The cases follow the window's check order: empty, maximum and minimum for each field in turn,
  // then the two comparisons. A comma works as the decimal point, text that is not a number counts
  // as no value, and the end signal reuses the zero signal's messages.
  const Case cases[] = {
      {{"", "", "", ""}, "Kein Wert für Sensorempfindlichkeit eingegeben! -> Abbruch!", 1},
      {{"3.01", "", "", ""}, "Maximaler Wert beträgt 3.0 mV/V! -> Abbruch!", 1},
      {{"-0,1", "", "", ""}, "Minimaler Wert beträgt 0.0 mV/V! -> Abbruch!", 1},
      {{"abc", "0", "2", "1000"}, "Kein Wert für Sensorempfindlichkeit eingegeben! -> Abbruch!", 1},
      {{"0.0", "", "", ""}, "Kein Wert für Vollbelastung eingegeben! -> Abbruch!", 2},
      {{"0.0", "1501", "", ""}, "Maximalwert überschritten! -> Abbruch!", 2},
      {{"0.0", "-5", "", ""}, "Minimalwert unterschritten! -> Abbruch!", 2},
      {{"0.0", "0", "", ""}, "Kein Wert für Sensorempfindlichkeit eingegeben! -> Abbruch!", 3},
      {{"0.0", "0", "3,5", ""}, "Maximaler Wert beträgt 3.0 mV/V! -> Abbruch!", 3},
      {{"0.0", "0", "-1", "1500"}, "Minimaler Wert beträgt 0.0 mV/V! -> Abbruch!", 3},
      {{"0.0", "0", "2.0", ""}, "Kein Wert für Vollbelastung eingegeben! -> Abbruch!", 4},
      {{"0.0", "0", "2.0", "x1"}, "Kein Wert für Vollbelastung eingegeben! -> Abbruch!", 4},
      {{"0.0", "0", "2.0", "1500,5"}, "Maximalwert überschritten! -> Abbruch!", 4},
      {{"0.0", "0", "2.0", "-1"}, "Minimalwert unterschritten! -> Abbruch!", 4},
      {{"1.0", "0", "1,0", "1500"}, "Endpunkt-Signal muss größer als Nullpunkt-Signal sein! -> Abbruch!", 3},
      {{"0.5", "100", "2", "100"}, "Endpunkt-Gewicht muss größer als Nullpunkt-Gewicht sein! -> Abbruch!", 4},
  };
  Ready();
  // MaxEndValue is the upper weight limit: "1501" and "1500,5" are refused.
  window19().MaxEndValue = 1500.0f;
  window19().Activate();
  const std::array<TEdit*, 4> edits{window19().Edit1, window19().Edit2, window19().Edit3, window19().Edit4};
  for (const Case& c : cases) {
    Type(c.typed);
    dialogs_.Answer(IDOK);
    window19().Button2->Click();
    ASSERT_FALSE(dialogs_.Boxes().empty());
    const auto& box = dialogs_.Boxes().back().request;
    EXPECT_EQ(box.text, c.text) << c.typed[0] << " " << c.typed[1] << " " << c.typed[2] << " " << c.typed[3];
    EXPECT_EQ(box.title, "HINWEIS");
    // The refused field must get the focus, so the test waits for it through the event loop.
    EXPECT_TRUE(PumpUntil([&] { return edits[c.field - 1]->Focused(); })) << c.text;
  }
  // Exactly one box per case, and no frame sent.
  EXPECT_EQ(dialogs_.Boxes().size(), std::size(cases));
  EXPECT_TRUE(Received().empty());
}

TEST_F(TheoreticalCalibration, WithoutARangeEveryWeightAboveZeroIsRefused) {
  Ready();
  // With MaxEndValue not set, even a weight of 1 exceeds the maximum.
  Type({"0.0", "0", "2", "1"});
  dialogs_.Answer(IDOK);
  window19().Button2->Click();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Maximalwert überschritten! -> Abbruch!"});
  EXPECT_TRUE(Received().empty());
}

TEST_F(TheoreticalCalibration, AValidEntrySendsBothPointsStoresAndResets) {
  Ready();
  window19().MaxEndValue = 1500.0f;
  // "2,5" is sent as "2.5", and the signal and weight of each point go out as one text joined by
  // ':'.
  Type({"0.0", "0", "2,5", "1500"});
  dialogs_.Answer(IDOK);  // the link's "OK!" of the EEPROM store
  window19().Button2->Click();
  // Waits for the reset with data byte 0 before checking the order.
  ASSERT_TRUE(AwaitRequests(CMD_RESET, 1, {0}));
  EXPECT_EQ(CommandsAmong({CMD_THEO_CAL_ZERO, CMD_THEO_CAL_END, CMD_RUNTIME_TO_EEPROM, CMD_RESET}),
            (std::vector<int>{CMD_THEO_CAL_ZERO, CMD_THEO_CAL_END, CMD_RUNTIME_TO_EEPROM, CMD_RESET}));
  EXPECT_EQ(DataSent(CMD_THEO_CAL_ZERO), std::vector<Bytes>{TextValue("0.0:0.")});
  EXPECT_EQ(DataSent(CMD_THEO_CAL_END), std::vector<Bytes>{TextValue("2.5:1500.")});
  // The EEPROM store is sent with no data bytes.
  EXPECT_EQ(DataSent(CMD_RUNTIME_TO_EEPROM), std::vector<Bytes>{{}});
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"OK!"});
  EXPECT_FALSE(Form16->Visible());
}

TEST_F(TheoreticalCalibration, ARequestTheDeviceDoesNotTakeStopsBeforeStoreAndReset) {
  // Each round refuses one of the two calibration points.
  for (uint8_t refused : {CMD_THEO_CAL_ZERO, CMD_THEO_CAL_END}) {
    Ready();
    window19().MaxEndValue = 1500.0f;
    Type({"0.5", "10", "2", "1000"});
    sim_.InjectFault(1, Fault(FaultKind::ErrorStatus).On(refused));
    dialogs_.Answer(IDOK);
    window19().Button2->Click();
    EXPECT_EQ(BoxTexts().back(), "Kalibrierung vom Gerät nicht übernommen! -> Abbruch!");
    EXPECT_EQ(dialogs_.Boxes().back().request.icon, BoxIcon::Error);
    EXPECT_TRUE(ReceivedOf(CMD_RUNTIME_TO_EEPROM).empty()) << int{refused};
    EXPECT_TRUE(ReceivedOf(CMD_RESET).empty()) << int{refused};
    // The end point is sent only after the zero point has been taken, so a refused zero point
    // stops before it.
    EXPECT_EQ(ReceivedOf(CMD_THEO_CAL_END).size(), refused == CMD_THEO_CAL_END ? 1u : 0u);
    EXPECT_FALSE(Form16->Visible());
    // Disconnects, so that Ready starts the next round afresh.
    window().Button1Click(nullptr);  // disconnect for the next round
  }
}

TEST_F(TheoreticalCalibration, ResetRestartsAndReconnects) {
  Ready();
  // Button3 sends a single reset, and the service connection is back afterwards.
  window19().Button3->Click();
  EXPECT_EQ(CountOf(CMD_RESET), 1u);
  EXPECT_EQ(ServiceConnected, 1);
}

}  // namespace
