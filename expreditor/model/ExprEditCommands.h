// The command numbers of the expression editor: its buttons, its palette
// entries and the commands it posts to itself all use them.
#pragma once

namespace ExprCmd {
constexpr int Insert = 40090;
constexpr int ClearAll = 40091;
constexpr int And = 40092;
constexpr int Or = 40093;
constexpr int MovingSum = 40094;
constexpr int NotEqual = 40095;
constexpr int LessThan = 40096;
constexpr int LessEqual = 40097;
constexpr int GreaterThan = 40098;
constexpr int GreaterEqual = 40099;
constexpr int Minus = 40100;
constexpr int Multiply = 40101;
constexpr int Not = 40102;
constexpr int LeftParen = 40103;
constexpr int Comma = 40104;
constexpr int RightParen = 40105;
constexpr int Plus = 40106;
constexpr int CatalogItems = 40107;
constexpr int StringConst = 40108;
constexpr int NumberConst = 40109;
constexpr int DateConst = 40111;
constexpr int TimeConst = 40112;
constexpr int DateTimeConst = 40113;
constexpr int IntervalConst = 40114;
constexpr int If = 40115;
constexpr int Then = 40116;
constexpr int Else = 40117;
constexpr int Map = 40118;
constexpr int In = 40119;
constexpr int Between = 40120;
constexpr int Prompt = 40121;
constexpr int Any = 40122;
constexpr int Null = 40123;
constexpr int BreakFor = 40129;
constexpr int Function = 40130;
constexpr int DataSet = 40131;
constexpr int IsMissing = 40134;
constexpr int IsNotMissing = 40135;
constexpr int StartsWith = 40136;
constexpr int Contains = 40137;
constexpr int Like = 40138;
constexpr int Distinct = 40147;
constexpr int Divide = 40148;
constexpr int Lookup = 40149;
constexpr int Default = 40150;
constexpr int DatabaseColumn = 40151;
constexpr int All = 40153;
constexpr int Exists = 40154;
constexpr int Report = 40155;
constexpr int UserId = 40156;
constexpr int Rows = 40161;
constexpr int Prefilter = 40162;
constexpr int PickValues = 40163;
constexpr int Equal = 40164;
constexpr int FirstDataItem = 40290;
constexpr int LastDataItem = 40588;

// The commands of the summary entries (their command data is the entry).
bool IsSummaryCommand(int command);
// The data type a constant command makes (0 for other commands).
int ConstantTypeOfCommand(int command);
// The token a single-token command inserts (0 for other commands).
int SingleTokenIdOfCommand(int command);
}  // namespace ExprCmd
