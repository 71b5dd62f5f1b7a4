// The channel input fields of the service window: nominal value and digits,
// the input signal's colour, the address field with its "OK?" path, and
// "Hold".
#include "tests/app/service/service_fixture.h"

namespace {

// Adds a device whose DIP address is address, which lets a test move the window to another bus
// address.
class ChannelFields : public ServiceTest {
 protected:
  // An RS-485 device of variant 3 at `address`, whose bus address the window stores.
  void AddressedDevice(int address) {
    // Captures address by value, because the same set-up is applied either to the simulator's
    // existing device or to a fresh model.
    auto setUp = [address](devsim::DeviceModel& m) {
      m.variant = 3;
      m.hardwareVersion = "1002";
      m.channelCount = 1;
      m.dipAddress = static_cast<uint8_t>(address);
    };
    // Address 1 reshapes the simulator's existing device and stores 1 as its rs485_adr set-up
    // field. Any other address adds a second device to the simulator under that address.
    if (address == 1) {
      sim_.WithDevice(1, setUp);
      PutDeviceSetup(SetupSection::LPC, "rs485_adr", {1});
    } else {
      devsim::DeviceModel model;
      setUp(model);
      sim_.AddDevice(address, model);
    }
  }
};

// A nominal value of 250000 is cut down to 100000, which offers only "6", so a typed "3" is put
// back to "6". For 1234 the list is 4 to 6, and the same "3" becomes the list's first item, "4".
TEST_F(ChannelFields, TheNominalValueSetsTheDigitsOnOffer) {
  window().Edit1->SetText("250000");
  window().Edit1Exit(nullptr);
  EXPECT_EQ(window().Edit1->Text(), "100000");
  EXPECT_EQ(Items(window().ComboBox3), std::vector<std::string>{"6"});
  EXPECT_EQ(window().ComboBox3->Text(), "6");
  window().ComboBox3->UserType("3");
  window().ComboBox3Exit(nullptr);
  EXPECT_EQ(window().ComboBox3->Text(), "6");

  window().Edit1->SetText("1234");
  window().Edit1Exit(nullptr);
  EXPECT_EQ(Items(window().ComboBox3), (std::vector<std::string>{"4", "5", "6"}));
  window().ComboBox3->UserType("3");
  window().ComboBox3Exit(nullptr);
  EXPECT_EQ(window().ComboBox3->Text(), "4");

  // Channel 2's nominal value was never left: its digits take any text.
  window().ComboBox7->UserType("9");
  window().ComboBox7Exit(nullptr);
  EXPECT_EQ(window().ComboBox7->Text(), "9");
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

// Runs the same steps for both channels. Each channel has its own nominal field, digits box and
// exit handler.
TEST_F(ChannelFields, LeavingTheNominalValueKeepsTheDigitsThatTheNewListHolds) {
  for (int channel : {0, 1}) {
    TEdit* nominal = channel == 0 ? window().Edit1 : window().Edit3;
    TComboBox* digits = channel == 0 ? window().ComboBox3 : window().ComboBox7;
    // leave stands for the user leaving the channel's nominal field by calling that field's exit
    // handler.
    const auto leave = [&] { channel == 0 ? window().Edit1Exit(nullptr) : window().Edit3Exit(nullptr); };
    nominal->SetText("50");
    leave();
    // For a nominal value of 50 the list is 3, 4, 5, 6, so index 3 selects "6".
    digits->UserSelect(3);
    ASSERT_EQ(digits->Text(), "6");

    // Only passing through the field changes nothing.
    SetupModified = 0;
    leave();
    EXPECT_EQ(digits->Text(), "6") << channel;
    EXPECT_EQ(digits->ItemIndex(), 3) << channel;
    EXPECT_EQ(SetupModified, 0) << channel;

    // A new nominal value keeps the digits where its list offers them ...
    nominal->SetText("12345");
    leave();
    // 12345 offers only 5 and 6, and "6" is in that list, so it stays.
    EXPECT_EQ(Items(digits), (std::vector<std::string>{"5", "6"})) << channel;
    EXPECT_EQ(digits->Text(), "6") << channel;
    // ... and chooses the first item where it does not.
    digits->UserSelect(0);
    nominal->SetText("100000");
    leave();
    EXPECT_EQ(digits->Text(), "6") << channel;
    nominal->SetText("1234");
    digits->UserType("3");
    leave();
    // The typed "3" is not in the list 4, 5, 6, so the box falls back to its first item, "4", at
    // index 0.
    EXPECT_EQ(digits->Text(), "4") << channel;
    EXPECT_EQ(digits->ItemIndex(), 0) << channel;
  }
  EXPECT_TRUE(dialogs_.Boxes().empty());
}

// The refusal shows an error box and leaves both the text in the field and the digits list that
// came from 50 unchanged.
TEST_F(ChannelFields, ANominalValueWithDecimalsIsRefused) {
  window().Edit3->SetText("50");
  window().Edit3Exit(nullptr);
  ASSERT_EQ(Items(window().ComboBox7), (std::vector<std::string>{"3", "4", "5", "6"}));
  window().Edit3->SetText("12,5");
  // The answer is queued before the exit handler runs, because the refusal box is shown during
  // that call.
  dialogs_.Answer(IDOK);
  window().Edit3Exit(nullptr);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Eingabe der Nennkraft ohne Nachkommastellen!"});
  EXPECT_EQ(dialogs_.Boxes()[0].request.title, "HINWEIS");
  EXPECT_EQ(dialogs_.Boxes()[0].request.icon, BoxIcon::Error);
  EXPECT_EQ(window().Edit3->Text(), "12,5");
  EXPECT_EQ(Items(window().ComboBox7), (std::vector<std::string>{"3", "4", "5", "6"}));
}

// Setting the text alone colours the field and marks the set-up modified. A value above 3 in size
// turns it red, whether it is positive or negative. Both comma and dot are read as the decimal
// sign.
TEST_F(ChannelFields, AnInputSignalBeyondThreeMillivoltPerVoltShowsRed) {
  SetupModified = 0;
  window().Edit2->SetText("3,01");
  EXPECT_EQ(window().Edit2->Font().Color(), clRed);
  EXPECT_EQ(window().Edit2->Text(), "3,01");
  EXPECT_EQ(SetupModified, 1);
  window().Edit2->SetText("2,75");
  EXPECT_EQ(window().Edit2->Font().Color(), clBlack);
  window().Edit4->SetText("-3.5");
  EXPECT_EQ(window().Edit4->Font().Color(), clRed);
}

// 0 gets its own message and 200 the general range message. 125 is accepted without any box, so
// exactly two boxes are expected.
TEST_F(ChannelFields, AddressesOutsideOneToOneHundredTwentyFiveAreRefusedOnLeaving) {
  // Typing and the program's own writes raise no message.
  window().Edit5->SetText("");
  window().Edit5->SetText("0");
  EXPECT_TRUE(dialogs_.Boxes().empty());
  dialogs_.Answer(IDOK);
  window().Edit5Exit(nullptr);
  dialogs_.Answer(IDOK);
  window().Edit5->SetText("200");
  window().Edit5Exit(nullptr);
  window().Edit5->SetText("125");
  window().Edit5Exit(nullptr);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Adresse 0 ist nicht zulässig! -> Bitte neue Adresse wählen.",
                                                  "Adresse nicht zulässig! -> Bitte eine Adresse von 1 bis 125 wählen."}));
}

// The window is connected to the device at address 1, whose set-up stores 1, and a second device
// waits at 5. Confirming the new address must write it to address 1, reset there, and reconnect to
// 5.
TEST_F(ChannelFields, OkStoresANewBusAddressRestartsAndConnectsToIt) {
  AddressedDevice(1);
  AddressedDevice(5);
  Connect();
  ASSERT_EQ(link().DeviceVariant, 3);
  EXPECT_FALSE(window().Button6->Visible());
  window().Edit5->SetText("5");
  ASSERT_TRUE(window().Button6->Visible());
  sim_.Log().Clear();
  dialogs_.Answer(IDYES);
  window().Button6->Click();
  EXPECT_EQ(BoxTexts().back(), "Neue Adresse im Gerät speichern?");
  // The one byte to the device at the old address, then the soft reset there.
  const std::vector<BlockWrite> expected{{SETUP_BASE_1 + 0x1D, {5}}};
  EXPECT_EQ(BlockWrites(), expected);
  const auto received = sim_.Log().Entries(devsim::Direction::Received);
  ASSERT_FALSE(received.empty());
  // The second byte of each received frame holds the address the frame was sent to.
  EXPECT_EQ(received.front().bytes[1], 1);
  EXPECT_EQ(CountOf(CMD_RESET, {1}), 1u);
  // Connected again, now to address 5.
  EXPECT_EQ(link().DeviceAddress, 5);
  EXPECT_EQ(ServiceConnected, 1);
  // The last request went to the new address, so the reconnect really used 5.
  EXPECT_EQ(received.back().bytes[1], 5);
  EXPECT_FALSE(window().Button6->Visible());
  EXPECT_EQ(SetupModified, 1);
}

// Declining hides OK but still counts the changed field as a set-up change. Nothing is written, no
// reset is sent, and the link stays at address 1.
TEST_F(ChannelFields, AnsweringNoHidesOkAndMarksTheWindowModified) {
  AddressedDevice(1);
  Connect();
  window().Edit5->SetText("7");
  ASSERT_TRUE(window().Button6->Visible());
  SetupModified = 0;
  sim_.Log().Clear();
  dialogs_.Answer(IDNO);
  window().Button6->Click();
  EXPECT_FALSE(window().Button6->Visible());
  EXPECT_EQ(SetupModified, 1);
  EXPECT_TRUE(BlockWrites().empty());
  EXPECT_EQ(CountOf(CMD_RESET), 0u);
  EXPECT_EQ(link().DeviceAddress, 1);
}

// The default simulated device is not variant 3, so a typed address only takes effect at the next
// connect.
TEST_F(ChannelFields, OtherVariantsOfferNoOk) {
  Connect();
  window().Edit5->SetText("7");
  EXPECT_FALSE(window().Button6->Visible());
  // The address counts from the next connect.
  EXPECT_EQ(link().DeviceAddress, 1);
}

// Before any value has arrived, Hold shows nothing. Once polling has filled channel 1's line, Hold
// copies that line into Label24.
TEST_F(ChannelFields, HoldKeepsTheLastValueOfChannelOne) {
  window().Button8Click(nullptr);
  EXPECT_FALSE(window().Label24->Visible());
  Connect();
  // Waits until the polling has shown channel 1's weight.
  ASSERT_TRUE(PumpUntil([&] { return window().Label11->Caption() == "1 :      12.50"; }));
  window().Button8Click(nullptr);
  EXPECT_TRUE(window().Label24->Visible());
  EXPECT_EQ(window().Label24->Caption(), "1 :      12.50");
}

}  // namespace
