#pragma once

#include <string>
#include <vector>

class CMainFrame;

// The program's command vocabulary: every menu item, accelerator and tool-bar
// button, with the handler that serves it. Menus, accelerators and the tool
// bar are built from this table, and every way of giving a command ends in
// CMainFrame::Dispatch with its id.
namespace Cmd {
constexpr int ToggleView = 32771;
constexpr int EditParams = 32801;
constexpr int SaveParams = 32802;
constexpr int LoadParams = 32803;
constexpr int EditArray = 32804;
constexpr int SteadyState = 32806;
constexpr int TimeCourse = 32807;
constexpr int Autocovariance = 32808;
constexpr int Variance = 32809;
constexpr int Clear = 32810;
constexpr int EditShowRates = 32815;
constexpr int ShowRates = 32816;
constexpr int VarySteadyState = 32817;
constexpr int VaryTimeCourse = 32818;
constexpr int VaryAutocovariance = 32819;
constexpr int VaryShowRates = 32820;
constexpr int LoadData = 32821;
constexpr int ShowData = 32822;
constexpr int CalcFit = 32823;
constexpr int Fit = 32824;
constexpr int EditAltArray = 32825;
constexpr int CompressionFactor = 32826;
constexpr int ShowAllData = 32827;
constexpr int NoEffect = 32828;
constexpr int ScaleCurrent = 32829;
constexpr int ScaleVRates = 32830;
constexpr int ScaleVCurrent = 32831;
constexpr int Export = 32832;
constexpr int VarianceMean = 32833;
constexpr int CopyUsedAltParams = 32834;
constexpr int EditMaxIter = 32836;
constexpr int ScaleCond1 = 32837;
constexpr int Simulate = 32840;
constexpr int DwellTimeHistogram = 32841;
constexpr int AddVariable = 32842;
constexpr int EditVariable = 32843;
constexpr int RemoveVariable = 32844;
constexpr int WriteTimecourseToTixFile = 32845;
constexpr int RemoveAnyVariable = 32854;
constexpr int InsertVariable = 32855;
constexpr int CopyArrayToAltArray = 32857;
constexpr int DoseResponseParams = 32861;
constexpr int DoseResponse = 32862;
constexpr int VaryDoseResponse = 32863;
constexpr int ShowKDAndTau = 32864;
constexpr int LoadKDAndTauData = 32865;
constexpr int FitKDAndTau = 32866;
constexpr int AddFunction = 32867;
constexpr int RemoveFunction = 32868;
constexpr int EditFunction = 32869;
constexpr int FitTauParams = 32870;
constexpr int InitialProbs = 32871;
constexpr int CalcInitProbFromVHold = 32872;
constexpr int Transporter = 32873;
constexpr int TransporterFunction = 32874;
constexpr int ShowValue = 32875;
constexpr int WriteEquations = 32876;
constexpr int CalculateLoopByIndex = 32880;
constexpr int ShowTotalNumberOfLoops = 32881;
constexpr int CalculateLoopBySequence = 32882;
constexpr int EditModelText = 32889;
constexpr int ParseModelText = 32890;
constexpr int CloseModelText = 32891;
constexpr int SpecialFunction = 32897;
constexpr int ShowFunctionTree = 32898;
constexpr int ShowDifferentThickness = 32902;
constexpr int LoadNewData = 32903;
constexpr int General = 32904;
constexpr int FirstTrace = 32905;
constexpr int LastTrace = 32927;
constexpr int LoadTrace = 32928;
constexpr int HMFit = 32929;
constexpr int HMTest = 32930;
constexpr int Idealize = 32931;
constexpr int FilterCurrentTrace = 32933;
constexpr int AddWhiteNoise = 32934;
constexpr int EditTrace = 32935;
constexpr int WriteEvlFile = 32937;
constexpr int VaryWhichParams = 32938;
constexpr int EditStimulation = 32939;
constexpr int ExecutePgf = 32940;
constexpr int WriteLastVantrelStimulation = 32943;
constexpr int VaryPgfExecution = 32944;
constexpr int CopyArray = 32945;
constexpr int PasteArray = 32946;
constexpr int Spectrum = 32947;
constexpr int ExplicitAuto = 32948;
constexpr int ShowAggregates = 32949;
constexpr int CopyModel = 32950;
constexpr int Aggregate = 32951;
constexpr int MakeNChannels = 32952;
constexpr int CheckDefectiveMatrix = 32953;
constexpr int ExecutePgfWithRsCm = 32954;
constexpr int Admittance = 32955;
constexpr int EditReservoirs = 32956;
constexpr int CalculateReservoirs = 32959;
constexpr int ReplotReservoirs = 32960;
constexpr int ExportReservoirsToClipboard = 32961;

constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintDirect = 57608;
constexpr int FilePrintPreview = 57609;
constexpr int FirstRecentFile = 57616;
constexpr int RecentFileCount = 9;
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditPaste = 57637;
constexpr int EditUndo = 57643;
constexpr int NewWindow = 57648;
constexpr int ArrangeIcons = 57649;
constexpr int Cascade = 57650;
constexpr int Tile = 57651;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;
constexpr int NextPane = 57680;
constexpr int PreviousPane = 57681;
constexpr int ViewToolBar = 59392;
constexpr int ViewStatusBar = 59393;
}  // namespace Cmd

// Serves a command; id tells the commands of a range apart.
using CommandHandler = void (*)(CMainFrame& frame, int id);
// Whether a served command can be given now, or whether its item is checked.
using EnabledRule = bool (*)(CMainFrame& frame, int id);

enum class CommandServe {
  // A handler serves it.
  Served,
  // Its handler is not built yet; until it is, the command is shown disabled.
  Pending,
  // Nothing ever serves it: shown disabled, its key does nothing.
  Unserved,
};

// Separators and the second menu (the one without documents) that an item belongs to.
enum MenuPlacement : unsigned {
  SeparatorBefore = 1,
  InNoDocumentMenu = 2,
  SeparatorBeforeInNoDocumentMenu = 4,
};

struct Command {
  int id;
  // The menu of the document menu that holds the item, submenus after a '/'
  // ("&Edit/Rarely used"); empty: the command has no item there.
  std::string menu;
  // The item text; the key text after a tab.
  std::string label;
  // The keys of the accelerator table, in Qt's portable form, comma-separated.
  std::string keys;
  // Position on the tool bar, -1 when it has no button.
  int toolBarSlot = -1;
  std::string statusText;
  std::string toolTip;
  CommandServe serve = CommandServe::Pending;
  CommandHandler handler = nullptr;
  // Null: enabled whenever it is served.
  EnabledRule enabled = nullptr;
  // Null: the item is not checkable.
  EnabledRule checked = nullptr;
  unsigned placement = 0;
  // The menu and item text in the menu without documents, for the items it holds.
  std::string noDocumentMenu;
  std::string noDocumentLabel;
};

// The table, in menu order.
const std::vector<Command>& Commands();
// The row of id, or null.
const Command* FindCommand(int id);

// The top-level menus of the document menu, in order.
const std::vector<std::string>& DocumentMenuTitles();
// The top-level menus of the menu without documents, in order.
const std::vector<std::string>& NoDocumentMenuTitles();

// Tool-bar slots are 0 .. ToolBarButtons - 1; a separator stands before the slots listed here.
constexpr int ToolBarButtons = 19;
bool ToolBarSeparatorBefore(int slot);
