// SPDX-License-Identifier: GPL-3.0-or-later
// A measure's trigger and lead time in the project file: written only for a measure that
// begins at the tipping point, read leniently, and stable over a save, an open and a save.
#include "MeasuresBuilder.h"
#include "project/ProjectDocument.h"

#include <gtest/gtest.h>
#include <string>

namespace {

const std::string Head = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

TProjectDocument ReadBytes(const std::string& Bytes) {
  TProjectReadResult Result = ReadProjectBytes(TProjectDocument(), Bytes);
  if (!Result.Project) {
    ADD_FAILURE() << "refused: " << Result.Reason;
    return {};
  }
  return std::move(*Result.Project);
}

// One alternative with one measure of these elements.
TMeasure ReadMeasure(const std::string& Elements) {
  const TProjectDocument Project =
      ReadBytes(Head + "<alternatives><alternative><alternativename>A</alternativename><measure>" +
                "<measurebeginyear>2040</measurebeginyear><measureendyear>2080</measureendyear>" +
                Elements + "</measure></alternative></alternatives>");
  if (Project.Measures.MeasureCount(0) != 1) {
    ADD_FAILURE() << "expected one measure";
    return {};
  }
  return *Project.Measures.AlternativeMeasureAtIndex(0, 0);
}

std::string Trigger(const std::string& Text) {
  return "<measuretrigger>" + Text + "</measuretrigger>";
}

std::string LeadTime(const std::string& Text) {
  return "<measureleadtime>" + Text + "</measureleadtime>";
}

TEST(MeasureTriggerFile, TippingInAnyLetterCaseAndNothingElseMakesATippingMeasure) {
  const struct {
    std::string Elements;
    bool Tipping;
    int LeadTime;
  } Cases[] = {
      {"", false, 0},
      {Trigger("tipping"), true, 0},
      {Trigger("TIPPING") + LeadTime("7"), true, 7},
      {Trigger("TiPpInG") + LeadTime("$A"), true, 10},
      {Trigger("year") + LeadTime("7"), false, 0},
      {Trigger(""), false, 0},
      {Trigger(" tipping"), false, 0},
      {Trigger("tipping\r\n"), false, 0},
      {Trigger("tippings"), false, 0},
      {Trigger("T\xC4\xB0PPING"), false, 0},
      // Read as the other whole numbers of a measure are; unreadable and negative give 0.
      {Trigger("tipping") + LeadTime("soon"), true, 0},
      {Trigger("tipping") + LeadTime("2.5"), true, 0},
      {Trigger("tipping") + LeadTime("-3"), true, 0},
      {Trigger("tipping") + LeadTime("99999999999"), true, 0},
      {Trigger("tipping") + LeadTime(""), true, 0},
      // A lead time on a measure that begins in its start year is not its.
      {LeadTime("12"), false, 0},
      // The first element of a name counts, in any order among the others.
      {LeadTime("4") + Trigger("tipping") + Trigger("year") + LeadTime("9"), true, 4},
  };
  for (const auto& Case : Cases) {
    const TMeasure M = ReadMeasure(Case.Elements);
    EXPECT_EQ(M.IsTippingTriggered(), Case.Tipping) << Case.Elements;
    EXPECT_EQ(M.MeasureLeadTime(), Case.LeadTime) << Case.Elements;
    // The stored years stay as read either way.
    EXPECT_EQ(M.MeasureBeginYear(), 2040) << Case.Elements;
    EXPECT_EQ(M.MeasureEndYear(), 2080) << Case.Elements;
  }
}

TEST(MeasureTriggerFile, ATippingMeasureEndsWithItsTriggerAndLeadTime) {
  TProjectDocument Project;
  AddMeasure(Project.Measures, 0, {"dike", 2030, 2100, 500});
  TMeasure& Raise = AddMeasure(Project.Measures, 0, {"raise", 2050, 2100, 200});
  Raise.SetMeasureTrigger(TMeasureTrigger::Tipping);
  Raise.SetMeasureLeadTime(12);
  // Where reading a file would pull the default assets curve.
  Project.AssetsImpact.MyImpactFunction()->SetParamB(990);
  const std::string Bytes = WriteProjectBytes(Project);

  // The dike's bytes are those of any measure; the raising's gain two elements at its end.
  const std::string Active = "<measureactive>1</measureactive>\r\n";
  const std::size_t First = Bytes.find(Active);
  ASSERT_NE(First, std::string::npos);
  EXPECT_EQ(Bytes.compare(First + Active.size(), 16, "    </measure>\r\n"), 0)
      << Bytes.substr(First, 200);
  const std::size_t Second = Bytes.find(Active, First + 1);
  ASSERT_NE(Second, std::string::npos);
  const std::string Tail = "      <measuretrigger>tipping</measuretrigger>\r\n"
                           "      <measureleadtime>12</measureleadtime>\r\n"
                           "    </measure>\r\n";
  EXPECT_EQ(Bytes.substr(Second + Active.size(), Tail.size()), Tail);

  // Saved, opened and saved again: the same bytes and the same measure.
  const TProjectDocument Read = ReadBytes(Bytes);
  EXPECT_EQ(WriteProjectBytes(Read), Bytes);
  const TMeasure& Back = *Read.Measures.AlternativeMeasureAtIndex(0, 1);
  EXPECT_TRUE(Back.IsTippingTriggered());
  EXPECT_EQ(Back.MeasureLeadTime(), 12);
  EXPECT_EQ(Back.MeasureBeginYear(), 2050);
  EXPECT_FALSE(Read.Measures.AlternativeMeasureAtIndex(0, 0)->IsTippingTriggered());
}

TEST(MeasureTriggerFile, ALeadTimeOnAYearMeasureIsDroppedOnSaving) {
  const std::string Body =
      "<alternatives><alternative><alternativename>A</alternativename><measure>"
      "<measurecaption>dike</measurecaption><measureleadtime>9</measureleadtime>"
      "<measuretrigger>year</measuretrigger></measure></alternative></alternatives>";
  const TProjectDocument Read = ReadBytes(Head + Body);
  EXPECT_EQ(Read.Measures.AlternativeMeasureAtIndex(0, 0)->MeasureLeadTime(), 0);
  const std::string Saved = WriteProjectBytes(Read);
  EXPECT_EQ(Saved.find("measureleadtime"), std::string::npos);
  EXPECT_EQ(Saved.find("measuretrigger"), std::string::npos);
}

} // namespace
