// The main window: its controls, its handlers (each defined in the file of the subsystem that owns it),
// the shared buffers, and one state struct per subsystem, declared beside that subsystem's handlers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "app/frame_state.h"
#include "app/host_interfaces.h"
#include "app/log_once.h"
#include "app/program.h"
#include "app/settings.h"
#include "app/text_table.h"
#include "artnet/art_poll.h"
#include "artnet/artnet_protocol.h"
#include "artnet/node_config.h"
#include "artnet/node_discovery.h"
#include "console/dmx_output.h"
#include "console/fader_strip.h"
#include "console/monitor.h"
#include "console/scene_playback.h"
#include "firmware/network_upgrade.h"
#include "firmware/serial_link.h"
#include "rdm/art_rdm.h"
#include "rdm/device_table.h"
#include "rdm/rdm_protocol.h"
#include "vcl/comctrls.h"
#include "vcl/dialogs.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

namespace lumivane {

class TForm2;
class TFormNode;
class TFormRdmInfo;

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(const SystemServices& services);
  ~TForm1() override;

  // ---- controls: top left, left, log ----
  vcl::TSpeedButton* SpeedButton1 = nullptr;  // "查找节点Node"
  vcl::TSpeedButton* SpeedButton2 = nullptr;  // "发现设备Find"
  vcl::TSpeedButton* SpeedButton3 = nullptr;  // "清除"
  vcl::TLabel* Label1 = nullptr;
  vcl::TComboBox* ComboBox_IP = nullptr;
  vcl::TComboBox* ComboBoxSend = nullptr;
  vcl::TTreeView* TreeView1 = nullptr;
  vcl::TImageList* ImageList1 = nullptr;
  vcl::TImageList* ImageList2 = nullptr;
  vcl::TPageControl* PageControl1 = nullptr;
  vcl::TTabSheet* TabSheet1 = nullptr;
  vcl::TTabSheet* TabSheet2 = nullptr;
  vcl::TTabSheet* TabSheet3 = nullptr;
  vcl::TTabSheet* TabSheet4 = nullptr;
  vcl::TTabSheet* TabSheet5 = nullptr;
  vcl::TTabSheet* TabSheet6 = nullptr;
  vcl::TMemo* Message = nullptr;
  vcl::TPanel* Panel1 = nullptr;
  vcl::TSpeedButton* SpeedButton10 = nullptr;
  vcl::TGroupBox* GroupBox1 = nullptr;
  vcl::TLabel* Label_korvelan = nullptr;
  vcl::TOpenDialog* OpenDialog1 = nullptr;
  vcl::TSaveDialog* SaveDialog1 = nullptr;
  vcl::TOpenDialog* OpenDialog2 = nullptr;
  vcl::TSaveDialog* SaveDialog2 = nullptr;

  // ---- "Art-Net" page ----
  vcl::TLabel* Label2 = nullptr;
  vcl::TComboBox* ComboBox_MAC = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TComboBox* ComboBox_dhcp = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TEdit* Edit_IPAddr = nullptr;
  vcl::TLabel* Label5 = nullptr;
  vcl::TEdit* Edit_Mask = nullptr;
  vcl::TLabel* Label9 = nullptr;
  vcl::TEdit* Edit_gateway = nullptr;
  vcl::TSpeedButton* SpeedButton6 = nullptr;  // "读IP信息"
  vcl::TSpeedButton* SpeedButton7 = nullptr;  // "写IP信息", hidden until a read
  vcl::TLabel* Label11 = nullptr;
  std::array<vcl::TLabel*, 4> PortLabels{};  // "A".."D"
  vcl::TEdit* Edit_Universe1 = nullptr;
  vcl::TEdit* Edit_Universe2 = nullptr;
  vcl::TEdit* Edit_Universe3 = nullptr;
  vcl::TEdit* Edit_Universe4 = nullptr;
  vcl::TUpDown* UpDownUniverse1 = nullptr;
  vcl::TUpDown* UpDownUniverse2 = nullptr;
  vcl::TUpDown* UpDownUniverse3 = nullptr;
  vcl::TUpDown* UpDownUniverse4 = nullptr;
  vcl::TSpeedButton* SpeedButton4 = nullptr;   // "读"
  vcl::TSpeedButton* SpeedButton25 = nullptr;  // "写"
  vcl::TImage* ImageA = nullptr;

  // ---- "RDM" page ----
  vcl::TLabel* LabelUIDnum = nullptr;
  vcl::TComboBox* ComboBox_UID = nullptr;
  vcl::TSpeedButton* ButtonRdmDetails = nullptr;  // on the RDM page, made after the window's own controls
  vcl::TLabel* port = nullptr;
  vcl::TComboBox* ComboBox_Port = nullptr;
  vcl::TLabel* Label13 = nullptr;
  vcl::TEdit* Edit_DeviceName = nullptr;
  vcl::TLabel* Label16 = nullptr;
  vcl::TEdit* Edit_Model = nullptr;
  vcl::TLabel* Label14 = nullptr;
  vcl::TEdit* Edit_Manu = nullptr;
  vcl::TLabel* Label15 = nullptr;
  vcl::TEdit* Edit_Category = nullptr;
  vcl::TLabel* Label7 = nullptr;
  vcl::TEdit* Edit_footprint = nullptr;
  vcl::TLabel* Label8 = nullptr;
  vcl::TComboBox* ComboBox_personality = nullptr;
  vcl::TLabel* Label10 = nullptr;
  vcl::TEdit* Edit_address = nullptr;
  vcl::TUpDown* UpDown3 = nullptr;
  vcl::TBitBtn* BitBtn_Identify = nullptr;
  vcl::TImage* ImageB = nullptr;
  vcl::TSpeedButton* SpeedButton8 = nullptr;  // "读Read"
  vcl::TSpeedButton* SpeedButton9 = nullptr;  // "写Write"

  // ---- "DMX" page ----
  std::array<vcl::TScrollBar*, 12> ScrollBar{};  // ScrollBar1 .. ScrollBar12
  std::array<vcl::TLabel*, 12> Label_D{};        // Label_D1 .. Label_D12
  std::array<vcl::TLabel*, 12> Label_C{};        // Label_C1 .. Label_C12
  vcl::TScrollBar* ScrollBarDMX = nullptr;
  vcl::TLabel* Label6 = nullptr;
  vcl::TEdit* Edit_dmxuni = nullptr;
  vcl::TUpDown* UpDowndmxuni = nullptr;
  vcl::TSpeedButton* SpeedButton11 = nullptr;  // "清除"
  vcl::TListView* ListView1 = nullptr;
  vcl::TLabel* Label25 = nullptr;
  vcl::TComboBox* ComboBox_Fade = nullptr;
  vcl::TLabel* Label26 = nullptr;
  vcl::TComboBox* ComboBox_Hold = nullptr;
  vcl::TSpeedButton* SpeedButton_Add = nullptr;
  vcl::TSpeedButton* SpeedButton_Delete = nullptr;
  vcl::TSpeedButton* SpeedButton18 = nullptr;  // "Run" / "Stop"
  vcl::TSpeedButton* SpeedButton22 = nullptr;  // save the show file

  // ---- "VIEW" page ----
  vcl::TStringGrid* StringGrid = nullptr;
  vcl::TLabel* Label21 = nullptr;
  vcl::TEdit* Edit_viewuni = nullptr;
  vcl::TUpDown* UpDownviewuni = nullptr;
  vcl::TSpeedButton* SpeedButton23 = nullptr;  // "录制", hidden
  vcl::TSpeedButton* SpeedButton24 = nullptr;  // "播放", hidden
  vcl::TImage* ImageC = nullptr;

  // ---- "USART" page (tab hidden) ----
  vcl::TLabel* Label17 = nullptr;
  vcl::TComboBox* ComboBoxPort = nullptr;
  vcl::TLabel* Label23 = nullptr;
  vcl::TComboBox* ComboBoxIP = nullptr;
  vcl::TLabel* Label24 = nullptr;
  vcl::TEdit* Edit_MYIP = nullptr;
  vcl::TLabel* Label28 = nullptr;
  vcl::TEdit* Edit_MYMASK = nullptr;
  vcl::TLabel* Label29 = nullptr;
  vcl::TEdit* Edit_MYGW = nullptr;
  vcl::TLabel* Label30 = nullptr;
  vcl::TEdit* Edit_Myuniverse = nullptr;
  vcl::TUpDown* UpDownMyuniverse = nullptr;
  vcl::TSpeedButton* SpeedButtonReadIP = nullptr;
  vcl::TSpeedButton* SpeedButtonWriteIP = nullptr;
  vcl::TSpeedButton* SpeedButton14 = nullptr;  // "恢复出厂IP"
  vcl::TGroupBox* GroupBox2 = nullptr;
  vcl::TSpeedButton* SpeedButton15 = nullptr;
  vcl::TSpeedButton* SavePatch = nullptr;
  vcl::TSpeedButton* SpeedButton12 = nullptr;
  vcl::TLabel* Label18 = nullptr;
  vcl::TSpeedButton* SpeedButton13 = nullptr;
  vcl::TProgressBar* ProgressBarIAP = nullptr;

  // ---- "IAP" page (tab hidden) ----
  vcl::TLabel* Label27 = nullptr;
  vcl::TEdit* EditIAP = nullptr;
  vcl::TSpeedButton* SpeedButton16 = nullptr;
  vcl::TSpeedButton* SpeedButton17 = nullptr;
  vcl::TSpeedButton* SpeedButton19 = nullptr;
  vcl::TComboBox* ComboBoxSpeed = nullptr;
  vcl::TProgressBar* ProgressBarNetIAP = nullptr;
  vcl::TMemo* Memo1 = nullptr;
  vcl::TPanel* IapPanel = nullptr;  // the unnamed panel
  vcl::TSpeedButton* SpeedButtonSave = nullptr;

  // ---- frame ----
  void FormCreate();
  // Removes the temporary files of saves that a killed run left in the show file's and the settings
  // file's folders (older than an hour: a younger one may be a second copy's save under way).
  void RemoveStaleSaveFiles();
  void FormDestroy();
  void FormResize();
  void SpeedButton10Click();
  // Appends line to Message unless cause was logged already in this discovery.
  void LogOnce(std::string_view cause, const std::string& line);
  // An error raised while a received datagram was handled: logged once per cause, never shown in a
  // message box (a flood would raise one box per datagram).
  void ReportReceiveError(const std::exception& error);
  bool CreateTimer();
  void DestroyTimer();
  // One tick of the 40 ms timer, run kTickLead ahead of its deadline `due` (on the program's clock).
  void TimerTick(std::chrono::nanoseconds due);
  void PageControl1Change();
  void CenterOnScreen(vcl::TForm& window);

  // ---- settings ----
  std::filesystem::path SettingsPath() const;
  void ReadInterfaceIndex();
  void WriteInterfaceIndex();
  std::string ReadLanguageCode();
  void WriteLanguageCode();

  // ---- localisation ----
  void ApplyMainLanguage();
  void GroupBox1Click();
  void Label_korvelanClick();

  // ---- host interfaces ----
  void ListHostInterfaces();
  void ComboBox_IPChange();

  // ---- Art-Net framing ----
  void BeginTxPacket(artnet::OpCode opcode, std::size_t n);
  void SendTxPacket(const std::string& destination, std::size_t n);
  // SendTxPacket that says whether the system took the datagram: the error it refused it with, or empty.
  std::error_code SendTxPacketReporting(const std::string& destination, std::size_t n);
  void NMUDP1DataReceived(std::span<const std::uint8_t> datagram, std::string_view from_ip);
  // Hands the datagram (RxPacket's first bytes) to the handler of its OpCode; drops what is not Art-Net.
  void DispatchArtNetPacket(std::span<const std::uint8_t> datagram, const std::string& from_ip);

  // Held by a handler while it sends a sequence of requests with waits between: the busy pointer shows
  // until the outermost one ends.
  class BusySequence {
   public:
    explicit BusySequence(TForm1& form);
    ~BusySequence();
    BusySequence(const BusySequence&) = delete;
    BusySequence& operator=(const BusySequence&) = delete;

   private:
    TForm1& form_;
  };

  // ---- DMX output ----
  // Waits, serving the DMX output of the ticks that fall due and putting the windows on screen every
  // kProgressPeriod; nothing else runs meanwhile.
  double WaitMs(double ms);
  // The system's refusal of the datagram (empty when it went out); the callers that do not ask ignore it.
  std::error_code SendArtDmx();
  // ArtDmx and the upgrade packets: the Art-Net header, ArtSequence (stepped after the send), the universe
  // of Edit_dmxuni (the last one it held while its text is no number), the payload's length and bytes.
  // A datagram the system refused uses up no sequence number; the refusal is returned.
  std::error_code SendSequencedPacket(artnet::OpCode opcode, std::span<const std::uint8_t> payload);
  // SendArtDmx for the tick and the patch window's faders: a failing run of sends shows its error once
  // (not at every tick or fader step) and never ends the caller.
  void SendArtDmxReportingOnce();
  void RefreshFaders();
  // The channel and level labels from ScrollBarDMX and DmxOutBuffer, for after a language pass.
  void RefreshFaderLabels();
  void ScrollBarChange(int k);  // ScrollBar1Change .. ScrollBar12Change, k = 1..12
  void ScrollBarDMXChange();
  void Edit_dmxuniChange();
  void Edit_dmxuniKeyPress(char32_t& key);
  void Edit_dmxuniClick();
  void UpDowndmxuniClick(vcl::TUDBtnType button);
  void SpeedButton11Click();

  // ---- scenes and playback ----
  void SpeedButton_AddClick();
  void SpeedButton_DeleteClick();
  void SpeedButton18Click();
  void SpeedButton22Click();
  void ListView1Click();
  void ListView1KeyDown();
  void ListView1KeyUp();
  void ComboBox_FadeChange();
  void ComboBox_HoldChange();
  void RebuildSceneList();
  // The rows the rebuild labelled, labelled again in the language now shown (before: the table they were
  // made with); rows added as "No.N" stay as they are.
  void RelabelSceneRows(const TextTable& before);
  void ForgetSceneSelection();
  void PlaybackStep();
  void LoadShowFile();

  // ---- monitor and recording ----
  void HandleArtDmx(std::span<const std::uint8_t> datagram, const std::string& from_ip);
  void UpdateScreen();
  void Edit_viewuniChange();
  void Edit_viewuniKeyPress(char32_t& key);
  void Edit_viewuniClick();
  void UpDownviewuniClick(vcl::TUDBtnType button);
  void SpeedButton23Click();

  // ---- node discovery ----
  void SendArtPoll();
  void HandleArtPollReply(std::span<const std::uint8_t> datagram, const std::string& from_ip);
  void ShowNode(int i);
  // The page's IP field and universes from the reply, for the node at ip.
  void ShowReply(const std::string& ip, const artnet::ArtPollReply& reply);
  // Where requests to the node that advertised this address in a reply from from_ip go: the advertised
  // address where it may be used, else the reply's source (artnet/node_address.h). Host order.
  std::uint32_t ReplyNodeAddress(std::uint32_t advertised, const std::string& from_ip) const;
  void SpeedButton1Click();
  void SpeedButton3Click();
  void TreeView1Change();
  void ComboBox_MACChange();
  // A double click or Enter on a node: its details window, with its last reply.
  void TreeView1DblClick();
  void TreeView1KeyDown(int key);

  // ---- node configuration ----
  void SendArtAddress(RequestMode mode);
  void SendArtIpProg(RequestMode mode);
  // The node the requests go to: the MAC selector's entry, or node 0 when none is picked.
  int SelectedNodeIndex() const;
  void HandleArtIpProgReply(std::span<const std::uint8_t> datagram, const std::string& from_ip);
  void Edit_UniverseChange(int port);                          // Edit_Universe1Change .. 4, port = 1..4
  void Edit_UniverseClick(int port);                           // Edit_Universe1Click .. 4
  void UpDownUniverseClick(int port, vcl::TUDBtnType button);  // UpDownUniverse1Click .. 4
  void Edit_Universe1KeyPress(char32_t& key);
  void MergeNetSubNet(int& v);
  void SpeedButton4Click();
  void SpeedButton25Click();
  void SpeedButton6Click();
  void SpeedButton7Click();

  // ---- RDM devices: discovery ----
  void DiscoverDevices();  // SpeedButton2Click
  void SendTodControl(std::uint16_t port_address);
  void HandleTodData(std::span<const std::uint8_t> datagram, const std::string& from_ip);
  void FormatUidItem(int index);
  void ClearUidTable();

  // ---- RDM requests and responses (each sender addresses the entry at Devices.RdmTargetIndex) ----
  // Packs the request to the entry at RdmTargetIndex into TxPacket (304 bytes) and logs its "->No." line.
  void BuildRdmHeader(rdm::CommandClass command_class, rdm::Pid pid, std::span<const std::uint8_t> data);
  void SendRdmPacket();
  void GetDeviceInfo();
  void GetDeviceLabel();
  void GetManufacturerLabel();
  void GetModelDescription();
  void GetPersonalityDescription(std::uint8_t personality);
  void SetStartAddress(int address);
  void SetIdentify(std::uint8_t value);
  void SetPersonality();
  void SetDeviceLabel();
  void HandleRdmReply(std::span<const std::uint8_t> datagram, const std::string& from_ip);
  // After a reply's receive line: what its response type says when it is not a plain ACK.
  void LogRdmOutcome(const rdm::ArtRdmReply& reply);
  // Selects the personality item with this number, if there is one.
  void SelectPersonalityItem(std::uint8_t personality);
  // The entry the RDM page shows: the one selected in ComboBox_UID, else the one at RdmTargetIndex.
  int PanelDeviceIndex() const;

  // ---- RDM page ----
  void ComboBox_UIDChange();
  // "Details...": the parameter browser for the device chosen in ComboBox_UID.
  void ButtonRdmDetailsClick();
  void SpeedButton8Click();  // Read
  void SpeedButton9Click();  // Write
  void BitBtn_IdentifyClick();
  void Edit_addressChange();
  void Edit_addressKeyPress(char32_t& key);
  void Edit_addressClick();
  void UpDown3Click(vcl::TUDBtnType button);
  // The RDM page's share of a tick: one step of a DEVICE_INFO pass or of an identify sweep.
  void RunRdmTick();
  // Sets a field of the RDM page from the program, not as the user's entry.
  void SetPanelText(vcl::TEdit& edit, const std::string& text);
  // An answer to a GET from `source` reached the program, whatever it said.
  void NotePanelAnswer(rdm::Pid pid, std::uint64_t source);
  // Logs, once, that the device Read asked gave no DEVICE_INFO in time; run by every tick.
  void ReportUnansweredRead();

  // ---- firmware images ----
  void SpeedButton15Click();
  void SpeedButton12Click();
  void SavePatchClick();
  void SpeedButton16Click();
  // Checks the HEX file as it reads it, logging each record; a file that passes becomes NetworkImage.
  bool CheckHexFile(const std::filesystem::path& path);

  // ---- network upgrade ----
  void SendIapPacket(artnet::OpCode opcode, std::span<const std::uint8_t> payload);
  void NetIapStep();
  void SpeedButton17Click();
  void SpeedButton19Click();

  // ---- serial link ----
  void ListSerialPorts();
  void SerialStep();
  std::size_t BuildSerialFrame();
  void SpeedButtonReadIPClick();
  void SpeedButtonWriteIPClick();
  void SpeedButton14Click();
  void SpeedButton13Click();
  void Edit_MyuniverseChange();
  void UpDownMyuniverseClick(vcl::TUDBtnType button);

  const SystemServices& Services() const { return services_; }
  // A text the windows show beyond captions (log line, memo line, combo item, message), in the current
  // language: Message->Add(Tr("运行场景%1", n)). See app/text_table.h.
  template <typename... Arguments>
  std::string Tr(std::string_view text, const Arguments&... arguments) const {
    return Texts.Tr(text, arguments...);
  }
  TForm2* Form2 = nullptr;             // the patch window, set once it exists
  TFormNode* NodeDetails = nullptr;    // the node details window, set once it exists
  TFormRdmInfo* RdmBrowser = nullptr;  // the RDM parameter browser, set once it exists

  // ---- shared buffers ----
  std::array<std::uint8_t, artnet::kTxPacketBytes> TxPacket{};
  std::array<std::uint8_t, artnet::kRxPacketBytes> RxPacket{};
  std::array<std::uint8_t, artnet::dmx::kSlots> DmxOutBuffer{};
  std::uint8_t ArtSequence = 0;

  // ---- each subsystem's state ----
  FrameState Frame;
  LogOnceState LoggedOnce;
  SettingsState Settings;
  TextTable Texts;  // of the language last applied (the built-in forms before)
  NodeDiscoveryState Nodes;
  HostInterfaceState Interfaces;
  NodeConfigState NodeConfig;
  DeviceTableState Devices;
  DmxOutputState Dmx;
  ScenePlaybackState Scenes;
  MonitorState Monitor;
  NetworkUpgradeState NetIap;
  SerialLinkState Serial;

 private:
  // This window's fader strip, for the strip's shared refresh and clear.
  faders::Strip Strip();
  void CreateControls();
  void MakeSettingsFolder() const;
  void CreateArtNetPage();
  void CreateRdmPage();
  void CreateDmxPage();
  void CreateViewPage();
  void CreateUsartPage();
  void CreateIapPage();
  void WireHandlers();
  // The DMX page's share of a tick: the playback step, then one ArtDmx at the tick's deadline.
  void RunDmxOutputTick(std::chrono::nanoseconds due);
  // Serves a tick that fell due while a handler waits: only its DMX output runs.
  void RunTickDueDuringWait();
  // During a wait: the windows' changes on screen, at most once a kProgressPeriod.
  void ShowProgressIfDue();
  void WireDmxHandlers();
  void WireSceneHandlers();
  void WireMonitorHandlers();
  // One frame handled on the VIEW page while recording: into DmxOutBuffer and the file.
  void RecordArtDmx(std::span<const std::uint8_t> datagram, std::uint16_t port_address,
                    std::uint8_t sequence);
  void WireNodeHandlers();
  void WireNodeConfigHandlers();
  void WireRdmHandlers();
  // Read, Write and Identify set RdmTargetIndex from the device chosen in ComboBox_UID.
  void AddressPanelDevice();
  void SendRdmRequest(rdm::CommandClass command_class, rdm::Pid pid, std::span<const std::uint8_t> data,
                      const std::string& log_line);
  void WireFirmwareHandlers();
  void WireSerialLinkHandlers();
  // The serial job's steps, one per state; each reports a port failure by throwing.
  void SerialOpenForUpgrade();
  void SerialExchangeCommand();
  void SerialSendStartMarker();
  void SerialSendHeader();
  void SerialSendBlock();
  std::string SerialUpgradeStopLine() const;
  void SetSerialLineMode(platform::NinthBit ninth);
  void SerialFinish();
  // Takes the port named in ComboBoxPort and opens it; false (logged) when it cannot be opened.
  bool OpenSerialPort();
  void ShowSerialReply(std::span<const std::uint8_t> read);
  // The network upgrade's steps.
  void SendIapMarker();
  void SendIapHeader();
  void SendIapBlock();
  void EndNetIapTransfer(const std::string& line);
  std::uint32_t NetIapBlockCount() const;  // of NetworkImage and its CRC, 512 bytes each
  // A step that failed: one line saying what was not sent, and the job ends.
  void StopNetIap(const std::exception& error);
  // A load of either image is refused while that image's transfer runs.
  bool RefuseLoadWhileRunning(bool running);
  vcl::TEdit* UniverseEdit(int port) const;
  vcl::TUpDown* UniverseUpDown(int port) const;

  SystemServices services_;
  std::size_t rx_bytes_held_ = 0;  // how much of RxPacket the last datagram filled
};

}  // namespace lumivane
