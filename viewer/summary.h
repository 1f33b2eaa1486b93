#pragma once
// The aggregates of summary boxes over a run of values: 1 Sum, 2 Avg,
// 3 Count, 4 Min, 5 Max, 6 Var, 7 VarP, 8 StdDev, 9 StdDevP, 10 AveDev,
// 11 DevSq, 12 CountBlank, 13 CountA, 14 Distinct, 15 AvgA, 16 MinN, 17 MaxN.
#include <QVariant>

#include <vector>

namespace KXEngine {

class CSummary {
public:
    // rank: the N of MinN and MaxN (from 1). An aggregate without values
    // (an average of nothing, the third largest of two) is invalid.
    static QVariant Compute(long function, long rank, const std::vector<QVariant>& values);
};

} // namespace KXEngine
