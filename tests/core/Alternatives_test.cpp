// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeasuresBuilder.h"
#include "measures/Alternatives.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// One expected row: a year and the six sums ExpectSums checks for it. Co-benefits are whole
// numbers; the other sums are doubles.
struct TYearSums {
  int Year;
  double Capacity;
  double DecreaseHazard;
  double ReductionSensitivity;
  double Investment;
  double Operation;
  int CoBenefits;
};

// Checks all six per-year sums of one alternative with exact equality, doubles included, so any
// change in how measures are added is caught. SCOPED_TRACE tags each failure with the year, which
// tells apart the rows of a table-driven loop.
void ExpectSums(const TAlternatives& A, int Alternative, const TYearSums& E) {
  SCOPED_TRACE(E.Year);
  EXPECT_EQ(A.CalculateCopingCapacity(Alternative, E.Year), E.Capacity);
  EXPECT_EQ(A.CalculateDecreaseHazard(Alternative, E.Year), E.DecreaseHazard);
  EXPECT_EQ(A.CalculateReductionSensitivity(Alternative, E.Year), E.ReductionSensitivity);
  EXPECT_EQ(A.CalculateInvestmentCost(Alternative, E.Year), E.Investment);
  EXPECT_EQ(A.CalculateOperationalCost(Alternative, E.Year), E.Operation);
  EXPECT_EQ(A.CalculateSumOfCoBenefits(Alternative, E.Year), E.CoBenefits);
}

// Alternative 0: a one-year measure in 2030, a long one with a negative hazard decrease, an
// inactive one, and one whose begin year lies after its end year.
TAlternatives MixedAlternatives() {
  TAlternatives A;
  // AddMeasure's fields, as the expected sums bear out, are: caption, begin year, end year, coping
  // capacity, hazard decrease, sensitivity reduction, investment, operation cost, co-benefits,
  // active.
  AddMeasure(A, 0, {"OneYear", 2030, 2030, 10, 3, 60, 1000, 5, 2, true});
  AddMeasure(A, 0, {"Long", 2025, 2040, 5, -1, 60, 200, 7, -1, true});
  AddMeasure(A, 0, {"Inactive", 2020, 2035, 100, 100, 100, 5000, 50, 4, false});
  AddMeasure(A, 0, {"Reversed", 2045, 2044, 1000, 1000, 1000, 77, 11, 9, true});
  return A;
}

} // namespace

TEST(AlternativesSums, AddTheMeasuresThatCountInEachYear) {
  const TAlternatives A = MixedAlternatives();
  // Traced for 2030: capacity 10 + 5 = 15 and hazard 3 + (-1) = 2. Sensitivity is 60 + 60 = 120
  // and operation 5 + 7 = 12. Investment is only OneYear's 1000, because Long's 200 falls in its
  // begin year 2025. Co-benefits are 2 + (-1) + 4 = 5, the inactive measure's 4 included.
  const TYearSums Cases[] = {
      {2019, 0, 0, 0, 0, 0, 0},
      // The inactive measure keeps only its co-benefits, also in its begin year.
      {2020, 0, 0, 0, 0, 0, 4},
      {2025, 5, -1, 60, 200, 7, 3},
      {2029, 5, -1, 60, 0, 7, 3},
      // Capacities add, sensitivity reductions add beyond 100, hazard decreases add.
      {2030, 15, 2, 120, 1000, 12, 5},
      {2031, 5, -1, 60, 0, 7, 3},
      {2036, 5, -1, 60, 0, 7, -1},
      {2041, 0, 0, 0, 0, 0, 0},
      // In period in no year, yet its investment counts in its begin year.
      {2044, 0, 0, 0, 0, 0, 0},
      {2045, 0, 0, 0, 77, 0, 0},
  };
  // ExpectSums uses EXPECT rather than ASSERT, so every row is checked even after an earlier one
  // fails.
  for (const TYearSums& E : Cases)
    ExpectSums(A, 0, E);
}

// The active flag is switched in place. With OneYear off, 2030 keeps only Long's values, while
// co-benefits stay 2 - 1 + 4 = 5. With the inactive measure switched on, 2020 shows its full 100,
// 100, 100, 5000 and 50, since Long only starts in 2025.
TEST(AlternativesSums, MadeInactiveAMeasureLosesAllButItsCoBenefits) {
  TAlternatives A = MixedAlternatives();
  // The setter acts through the returned pointer, and the changed sums show that it changes the
  // stored measure, not a copy.
  A.AlternativeMeasureAtIndex(0, 0)->SetMeasureActive(false);
  ExpectSums(A, 0, {2030, 5, -1, 60, 0, 7, 5});
  A.AlternativeMeasureAtIndex(0, 2)->SetMeasureActive(true);
  ExpectSums(A, 0, {2020, 100, 100, 100, 5000, 50, 4});
}

// Infinities in measures that do not count must never reach the sums. If such a measure were
// weighted by zero instead of skipped, infinity times zero would give NaN and fail every exact
// comparison. Later starts in 2031, so its co-benefits of 4 also stay out of 2030.
TEST(AlternativesSums, AMeasureThatDoesNotCountAddsNothingWhateverItsValues) {
  const double Inf = std::numeric_limits<double>::infinity();
  TAlternatives A;
  AddMeasure(A, 0, {"Counts", 2030, 2030, 10, 3, 60, 1000, 5, 2, true});
  AddMeasure(A, 0, {"Inactive", 2030, 2030, Inf, -Inf, Inf, Inf, -Inf, 0, false});
  AddMeasure(A, 0, {"Later", 2031, 2040, -Inf, Inf, -Inf, Inf, Inf, 4, true});
  ExpectSums(A, 0, {2030, 10, 3, 60, 1000, 5, 2});
}

// The added alternative has no measures, so every sum is zero in any year, the far years 0 and
// 9999 included. Alternative 0's measures do not leak into it.
TEST(AlternativesSums, EmptyAlternativeGivesZeroEveryYear) {
  TAlternatives A = MixedAlternatives();
  A.AddAlternative("Empty");
  for (const int Year : {0, 2019, 2020, 2025, 2030, 2045, 9999})
    ExpectSums(A, 1, {Year, 0, 0, 0, 0, 0, 0});
}

// A fresh TAlternatives holds one empty alternative, named "Alternative 0" and selected. A default
// TMeasure is captionless, all zero and inactive.
TEST(Alternatives, FreshStateAndFreshMeasure) {
  TAlternatives A;
  ASSERT_EQ(A.AlternativesCount(), 1);
  EXPECT_EQ(A.AlternativeName(0), "Alternative 0");
  EXPECT_EQ(A.CurrentAlternativeIndex(), 0);
  EXPECT_EQ(A.MeasureCount(0), 0);
  // ASSERT stops the test before the next line could dereference a null list.
  ASSERT_NE(A.CurrentAlternativeMeasureList(), nullptr);
  EXPECT_TRUE(A.CurrentAlternativeMeasureList()->empty());

  const TMeasure M;
  EXPECT_EQ(M.MeasureCaption(), "");
  EXPECT_EQ(M.MeasureColor(), 0);
  EXPECT_EQ(M.MeasureCopingCapacity(), 0);
  EXPECT_EQ(M.MeasureReductionSensitivity(), 0);
  EXPECT_EQ(M.MeasureDecreaseHazard(), 0);
  EXPECT_EQ(M.MeasureBeginYear(), 0);
  EXPECT_EQ(M.MeasureEndYear(), 0);
  EXPECT_EQ(M.MeasureInvestmentCosts(), 0);
  EXPECT_EQ(M.MeasureOperationCosts(), 0);
  EXPECT_EQ(M.MeasureCoBenefits(), 0);
  EXPECT_FALSE(M.MeasureActive());
}

// AddAlternative returns the new index and accepts a repeated name or one with a comma. It selects
// the new alternative even after another was picked by hand, and the first alternative keeps its
// measure.
TEST(Alternatives, AddAlternativeAppendsAnEmptyOneAndSelectsIt) {
  TAlternatives A;
  AddMeasure(A, 0, {.Caption = "M", .Begin = 2020, .End = 2030});
  EXPECT_EQ(A.AddAlternative("Second"), 1);
  EXPECT_EQ(A.AddAlternative("Second"), 2);
  A.SetCurrentAlternativeIndex(0);

  EXPECT_EQ(A.AddAlternative("Fourth, with comma"), 3);
  EXPECT_EQ(A.AlternativesCount(), 4);
  EXPECT_EQ(A.CurrentAlternativeIndex(), 3);
  EXPECT_EQ(A.AlternativeName(3), "Fourth, with comma");
  EXPECT_EQ(A.AlternativeName(2), "Second");
  EXPECT_EQ(A.MeasureCount(3), 0);
  // The current list is compared by address, so it must be the stored list itself.
  EXPECT_EQ(A.CurrentAlternativeMeasureList(), &A.AlternativeMeasureListAtIndex(3));
  EXPECT_EQ(A.MeasureCount(0), 1);
}

// After DeleteAllAlternatives nothing is selected: the index is -1 and the list is null. The next
// AddAlternative starts again at index 0 and selects it.
TEST(Alternatives, DeleteAllAlternativesLeavesNoneAndNoSelection) {
  TAlternatives A = MixedAlternatives();
  A.AddAlternative("Second");
  A.DeleteAllAlternatives();
  EXPECT_EQ(A.AlternativesCount(), 0);
  EXPECT_EQ(A.CurrentAlternativeIndex(), -1);
  EXPECT_EQ(A.CurrentAlternativeMeasureList(), nullptr);
  EXPECT_EQ(A.AddAlternative("Again"), 0);
  EXPECT_EQ(A.CurrentAlternativeIndex(), 0);
}

// Removing Long shifts Inactive from index 2 to 1. 2030 then sums OneYear alone, and its
// co-benefits are 2 + 4 = 6 from OneYear and the inactive measure.
TEST(Alternatives, DeletingAMeasureRenumbersTheOnesAfterIt) {
  TAlternatives A = MixedAlternatives();
  A.DeleteMeasure(0, 1);
  ASSERT_EQ(A.MeasureCount(0), 3);
  EXPECT_EQ(A.AlternativeMeasureAtIndex(0, 1)->MeasureCaption(), "Inactive");
  ExpectSums(A, 0, {2030, 10, 3, 60, 1000, 5, 6});
}

// Copy construction and assignment must both duplicate the measures. The copies hold other measure
// objects, so later edits to the original leave the copies' sums, captions and names as they were.
TEST(Alternatives, CopyIsDeepAndIndependent) {
  TAlternatives Original = MixedAlternatives();
  Original.AddAlternative("Second");
  AddMeasure(Original, 1, {.Caption = "Other", .Begin = 2020, .End = 2030, .Capacity = 8});
  Original.SetCurrentAlternativeIndex(0);
  Original.SetFirstYear(2030);
  Original.SetLastYear(2080);

  TAlternatives Copy(Original);
  TAlternatives Assigned;
  Assigned = Original;
  for (const TAlternatives* C : {&Copy, &Assigned}) {
    ASSERT_EQ(C->AlternativesCount(), 2);
    EXPECT_EQ(C->AlternativeName(1), "Second");
    EXPECT_EQ(C->CurrentAlternativeIndex(), 0);
    EXPECT_EQ(C->FirstYear(), 2030);
    EXPECT_EQ(C->LastYear(), 2080);
    ASSERT_EQ(C->MeasureCount(0), 4);
    for (int I = 0; I < 4; ++I)
      EXPECT_NE(C->AlternativeMeasureAtIndex(0, I), Original.AlternativeMeasureAtIndex(0, I));
  }

  Original.AlternativeMeasureAtIndex(0, 0)->SetMeasureCopingCapacity(500);
  Original.AlternativeMeasureAtIndex(1, 0)->SetMeasureCaption("Changed");
  Original.SetAlternativeName(1, "Renamed");
  Original.DeleteMeasure(0, 3);
  for (const TAlternatives* C : {&Copy, &Assigned}) {
    ExpectSums(*C, 0, {2030, 15, 2, 120, 1000, 12, 5});
    // Reversed's investment of 77 in 2045 stays in the copies, though the original deleted that
    // measure.
    ExpectSums(*C, 0, {2045, 0, 0, 0, 77, 0, 0});
    EXPECT_EQ(C->AlternativeMeasureAtIndex(1, 0)->MeasureCaption(), "Other");
    EXPECT_EQ(C->AlternativeName(1), "Second");
  }
}

// CalculateCapacityAndHazard fills one entry per year, inclusive, so 2020..2030 gives 11, and each
// must equal the per-year sum bit for bit. In 2021 and 2022, a, b and c overlap, and 1E16 + 1
// rounds back to 1E16. Adding a, b, c in that order gives hazard 0, while adding c before b gives
// 1.
TEST(Alternatives, CapacityAndHazardOfEveryYearAtOnceEqualThePerYearSums) {
  TAlternatives A;
  A.AddAlternative("Mixed");
  // Inactive, reversed, partly outside the years, and sums whose rounding depends on order.
  AddMeasure(A, 0, {"a", 2018, 2022, 0.1, 1E16});
  AddMeasure(A, 0, {"b", 2021, 2030, 0.2, 1});
  AddMeasure(A, 0, {"c", 2015, 2040, 0.3, -1E16});
  AddMeasure(A, 0, {"off", 2020, 2030, 500, 500, 0, 0, 0, 0, false});
  AddMeasure(A, 0, {"reversed", 2026, 2024, 7, 7});
  // This measure's end year is the largest int, so it counts from 2029 to the end of the asked
  // range.
  AddMeasure(A, 0, {"late", 2029, std::numeric_limits<int>::max(), 1E-3, 2});
  std::vector<double> Capacity, Hazard;
  A.CalculateCapacityAndHazard(0, 2020, 2030, Capacity, Hazard);
  ASSERT_EQ(Capacity.size(), 11u);
  for (int Y = 2020; Y <= 2030; ++Y) {
    EXPECT_EQ(Capacity[Y - 2020], A.CalculateCopingCapacity(0, Y)) << Y;
    EXPECT_EQ(Hazard[Y - 2020], A.CalculateDecreaseHazard(0, Y)) << Y;
  }
  // A first year after the last gives no years, and the vectors are emptied rather than left
  // holding the previous eleven values.
  A.CalculateCapacityAndHazard(0, 2030, 2029, Capacity, Hazard);
  EXPECT_TRUE(Capacity.empty());
}
