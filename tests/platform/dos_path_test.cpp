/*
 * Runs tables of path names through the resolver and compares the canonical text, or the number of
 * the RunError that a refused name raises. Each path is resolved against one fixed folder, so the
 * expected result depends on the row alone. Further cases cover wildcards in a path, the matching
 * of names against patterns, and the check that tells which names already have exact DOS form.
 */
#include "platform/dos_path.h"

#include <gtest/gtest.h>

#include "platform/run_error.h"

namespace aw {
namespace {

const DosPath kSystemDirectory{{"AW"}, {}};

struct ResolveCase {
    const char* path;
    const char* canonical;
};

class ResolveDosPath : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveDosPath, GivesTheCanonicalName) {
    EXPECT_EQ(resolveDosPath(GetParam().path, kSystemDirectory).text(), GetParam().canonical)
        << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolveDosPath,
    testing::Values(
        ResolveCase{"GSETUP.PRM", "C:\\AW\\GSETUP.PRM"}, ResolveCase{"gsetup.prm", "C:\\AW\\GSETUP.PRM"},
        ResolveCase{"\\CADJOB\\X.FLA", "C:\\CADJOB\\X.FLA"},
        ResolveCase{"/cadjob/x.fla", "C:\\CADJOB\\X.FLA"}, ResolveCase{"/etc/passwd", "C:\\ETC\\PASSWD"},
        ResolveCase{"C:X.ART", "C:\\AW\\X.ART"}, ResolveCase{"c:\\aw\\..\\cadjob\\", "C:\\CADJOB\\"},
        ResolveCase{"..\\X", "C:\\X"}, ResolveCase{".\\X", "C:\\AW\\X"}, ResolveCase{".", "C:\\AW\\"},
        ResolveCase{"..", "C:\\"}, ResolveCase{"C:", "C:\\AW\\"}, ResolveCase{"C:\\", "C:\\"},
        ResolveCase{"\\\\CADJOB\\\\X", "C:\\CADJOB\\X"},
        // 8.3 cutting, of folders as of files
        ResolveCase{"LONGFILENAME.TEXT", "C:\\AW\\LONGFILE.TEX"},
        ResolveCase{"\\LONGFOLDERNAME\\A", "C:\\LONGFOLD\\A"}, ResolveCase{"X.", "C:\\AW\\X"},
        // blank padding of an 8.3 name is no part of it
        ResolveCase{"JOB     .FLA", "C:\\AW\\JOB.FLA"},
        // the names the programs probe with
        ResolveCase{"\\CADJOB\\$$$.$$$", "C:\\CADJOB\\$$$.$$$"}, ResolveCase{"A$$$", "C:\\AW\\A$$$"},
        ResolveCase{"A_PER.PRM", "C:\\AW\\A_PER.PRM"}, ResolveCase{"LPT1X.TXT", "C:\\AW\\LPT1X.TXT"}));

struct RefusedCase {
    const char* path;
    int error;
};

class RefusedDosPath : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedDosPath, ThrowsTheDosError) {
    try {
        resolveDosPath(GetParam().path, kSystemDirectory);
        // Reached only when the call returns without throwing. An exception of another type is not
        // caught below and fails the test through the framework.
        ADD_FAILURE() << "accepted " << GetParam().path;
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), GetParam().error) << GetParam().path;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedDosPath,
    testing::Values(
        RefusedCase{"..\\..\\X", kPathNotFound}, RefusedCase{"\\..\\X", kPathNotFound},
        RefusedCase{"D:\\X", kPathNotFound}, RefusedCase{"d:X", kPathNotFound},
        RefusedCase{"PRN", kBadFileName}, RefusedCase{"prn.txt", kBadFileName},
        RefusedCase{"C:\\X\\LPT1", kBadFileName}, RefusedCase{"LPT1.TXT", kBadFileName},
        RefusedCase{"LPT1:", kBadFileName}, RefusedCase{"COM9", kBadFileName},
        RefusedCase{"CLOCK$", kBadFileName}, RefusedCase{"nul.dat", kBadFileName},
        RefusedCase{"\\CON\\X", kBadFileName}, RefusedCase{"AUX", kBadFileName},
        RefusedCase{"A B", kBadFileName}, RefusedCase{" X", kBadFileName}, RefusedCase{"A*B", kBadFileName},
        RefusedCase{"A?", kBadFileName}, RefusedCase{"A+B", kBadFileName}, RefusedCase{"A,B", kBadFileName},
        RefusedCase{"A;B", kBadFileName}, RefusedCase{"A<B", kBadFileName}, RefusedCase{"A=B", kBadFileName},
        RefusedCase{"A>B", kBadFileName}, RefusedCase{"A[B", kBadFileName}, RefusedCase{"A]B", kBadFileName},
        RefusedCase{"A|B", kBadFileName}, RefusedCase{"A\"B", kBadFileName},
        RefusedCase{"AB:C", kBadFileName}, RefusedCase{"1:\\X", kBadFileName},
        RefusedCase{"A\tB", kBadFileName}, RefusedCase{"\x01", kBadFileName},
        RefusedCase{"\xC4.TXT", kBadFileName}, RefusedCase{"A.B.C", kBadFileName},
        RefusedCase{"", kBadFileName}, RefusedCase{".X", kBadFileName}, RefusedCase{"...", kBadFileName}));

TEST(ResolveDosPathWildcards, OnlyInTheLastNameAndOnlyWhenAsked) {
    EXPECT_EQ(resolveDosPath("\\CADJOB\\*.art", kSystemDirectory, true).text(), "C:\\CADJOB\\*.ART");
    EXPECT_EQ(resolveDosPath("A?B.*", kSystemDirectory, true).name, "A?B.*");
    // The star stands in a folder name, so the permission given by the third argument does not
    // cover it.
    EXPECT_THROW(resolveDosPath("\\*\\X.ART", kSystemDirectory, true), RunError);
    // Without the third argument wildcards are refused even in the last name.
    EXPECT_THROW(resolveDosPath("*.ART", kSystemDirectory), RunError);
}

struct MatchCase {
    const char* name;
    const char* pattern;
    bool matches;
};

class MatchesDosPattern : public testing::TestWithParam<MatchCase> {};

// The name comes first and the pattern second; swapped arguments would still compile, as both are
// strings.
TEST_P(MatchesDosPattern, ComparesAsDos) {
    EXPECT_EQ(matchesDosPattern(GetParam().name, GetParam().pattern), GetParam().matches)
        << GetParam().name << " ~ " << GetParam().pattern;
}

// Name and extension are compared as separate parts. For "ABC" against "A?" the "?" takes B and C
// is left over, so there is no match. For "AC" against "A?C" the "?" takes C and nothing is left
// for the last letter. "X" matches "*.*" because a missing extension counts as an empty one.
INSTANTIATE_TEST_SUITE_P(Table, MatchesDosPattern,
                         testing::Values(MatchCase{"X.ART", "*.ART", true},
                                         MatchCase{"X.APT", "*.ART", false},
                                         MatchCase{"X.ART", "*.art", true}, MatchCase{"X", "*.*", true},
                                         MatchCase{"X.A", "*.*", true}, MatchCase{"X", "*.???", true},
                                         MatchCase{"X.AB", "*.???", true},
                                         // "?" is one character, or none at the end of a part
                                         MatchCase{"AB", "A?", true}, MatchCase{"A", "A?", true},
                                         MatchCase{"ABC", "A?", false}, MatchCase{"ABC", "A?C", true},
                                         MatchCase{"AC", "A?C", false}, MatchCase{"ABCDEFGH.X", "*.X", true},
                                         MatchCase{"ANYTHING.TXT", "A*.TXT", true},
                                         MatchCase{"BX.TXT", "A*.TXT", false},
                                         // characters after "*" in a part are ignored, as DOS ignores them
                                         MatchCase{"A.TXT", "A*Z.TXT", true},
                                         // a pattern without extension matches names without extension
                                         MatchCase{"X", "*", true}, MatchCase{"X.ART", "*", false}));

// This check is stricter than resolving a path, which cuts and tidies. "X." resolves to X but is
// not exact, and LongFileName.txt would have to be cut to fit 8.3. Lower case alone does not
// disqualify a name.
TEST(IsExactDosName, OnlyEntriesDosCouldHaveMadeAreVisible) {
    for (const char* name : {"GSETUP.PRM", "gsetup.prm", "A$$$", "X.A"})
        EXPECT_TRUE(isExactDosName(name)) << name;
    for (const char* name :
         {"LongFileName.txt", "a b", ".aw-1234.tmp", "X.", "LPT1.SPL", "\xC3\xA4.txt", ".", ".."})
        EXPECT_FALSE(isExactDosName(name)) << name;
}

}  // namespace
}  // namespace aw
