/*
 * Checks that a freshly constructed project document has exactly one alternative.
 */
#include "project/ProjectDocument.h"

#include <gtest/gtest.h>

TEST(ProjectDocument, FreshProgramHasOneAlternative) {
  TProjectDocument Project;
  EXPECT_EQ(Project.Measures.AlternativesCount(), 1);
}
