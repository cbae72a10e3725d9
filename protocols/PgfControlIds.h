#pragma once

// The control ids of the pulse generator dialog, shared by its logic and its
// window.
namespace PgfId {

// Sequence row.
constexpr int FirstSequence = 1007;
constexpr int PreviousSequence = 1056;
constexpr int NextSequence = 1060;
constexpr int LastSequence = 1010;
constexpr int SequenceButtons[6] = {1002, 1003, 1004, 1005, 1008, 1009};
constexpr int SequenceNumbers[6] = {1125, 1126, 1127, 1128, 1129, 1130};
constexpr int Ok = 1105;

// Command row.
constexpr int Load = 1011;
constexpr int Save = 1014;
constexpr int Name = 1013;
constexpr int Copy = 1012;
constexpr int Move = 1015;
constexpr int Linked = 1016;
constexpr int Delete = 1017;
constexpr int CopyInBuffer = 1061;
constexpr int PasteFromBuffer = 1062;
constexpr int MakeTrain = 1066;

// Fields of the current sequence.
constexpr int WaitBeforeFirstSweep = 1080;
constexpr int NumberSweeps = 1081;
constexpr int SweepInterval = 1082;
constexpr int SampleInterval = 1083;
constexpr int LinkedSeq = 1018;
constexpr int LinkWait = 1019;
constexpr int NumberRepeats = 1020;
constexpr int RepeatWait = 1021;
constexpr int LeakSize = 1022;
constexpr int LeakHolding = 1023;
constexpr int LeakDelay = 1024;
constexpr int NumberLeaks = 1025;
constexpr int LeakAlternate = 1084;
constexpr int WriteEnable = 1102;
constexpr int MaxPoints = 1100;
constexpr int MaxTime = 1101;
constexpr int RelXSeg = 1103;
constexpr int RelYSeg1 = 1104;
constexpr int RelYSeg2 = 1131;
constexpr int UseAltOutputDAC = 1199;

// Segment columns: the class list, the six fields (Voltage, Duration,
// DeltaVFactor, DeltaVIncrement, DeltaTFactor, DeltaTIncrement), and the
// insert, number and delete buttons.
constexpr int ClassLists[6] = {1086, 1088, 1090, 1095, 1096, 1097};
constexpr int SegmentFields[6][6] = {
    {1087, 1001, 1026, 1027, 1028, 1029}, {1089, 1030, 1031, 1032, 1033, 1034},
    {1091, 1035, 1036, 1037, 1038, 1039}, {1092, 1040, 1041, 1042, 1043, 1044},
    {1093, 1045, 1046, 1047, 1048, 1049}, {1094, 1050, 1051, 1052, 1053, 1054},
};
constexpr int InsertButtons[6] = {1107, 1109, 1111, 1113, 1115, 1117};
constexpr int SegmentNumbers[6] = {1119, 1120, 1121, 1122, 1123, 1124};
constexpr int DeleteButtons[6] = {1108, 1110, 1112, 1114, 1116, 1118};
constexpr int FirstSegment = 1055;
constexpr int PreviousSegment = 1057;
constexpr int NextSegment = 1059;
constexpr int LastSegment = 1058;

// Lower right.
constexpr int GapFreeSampleTime = 1063;
constexpr int GapFreeTimeWindow = 1064;
constexpr int GapFreePoints = 1065;
constexpr int Apply = 1106;

}  // namespace PgfId
