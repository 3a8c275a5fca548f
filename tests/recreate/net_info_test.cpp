// The net of the pad or trace at the cursor.
#include "recreate/net_info.h"

#include <gtest/gtest.h>

#include "tests/recreate/trace_session.h"

namespace aw {
namespace {

using test::TraceSession;

struct NetInfoCase {
    const char* name;
    int16_t x, y;
    std::string message;
};

class NetInformation : public testing::TestWithParam<NetInfoCase> {};

// A pad at (1000, 1000) in net GND (named), a pad at (3000, 1000) in no net, a trace of the
// unnamed net UN1 from the first pad to (2000, 1000) and on to (2000, 3000), a trace without a net
// from (4000, 0) to (5000, 0), and a trace of the net GND under the pad at (3000, 1000).
TEST_P(NetInformation, NamesTheNetOfWhatIsUnderTheCursor) {
    const NetInfoCase& c = GetParam();
    TraceSession s;
    s.component("IC1", {{0, 0}, {2000, 0}}, 1000, 1000, false);
    const int16_t gnd = s.net("GND", 16, {{1000, 1000}});
    const int16_t un = s.net("UN1", 0, {{5000, 5000}});
    s.trace({{1000, 1000}, {2000, 1000}, {2000, 3000}}, 0, un);
    s.trace({{4000, 0}, {5000, 0}});
    s.trace({{3000, 900}, {3000, 1100}}, 0, gnd);
    s.shell().MessageText = "before";
    s.shell().MessageLine();
    NetInfo(s.shell(), c.x, c.y, 20);
    EXPECT_EQ(s.messageLine(), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, NetInformation,
                         testing::Values(NetInfoCase{"PadOfANamedNet", 1010, 990, "In - GND NAMED"},
                                         NetInfoCase{"PadWinsOverItsTrace", 1000, 1000, "In - GND NAMED"},
                                         NetInfoCase{"VertexOfAnUnnamedNet", 2000, 1000, "In - UN1 UNNAMED"},
                                         NetInfoCase{"SegmentOfAnUnnamedNet", 2000, 2000, "In - UN1 UNNAMED"},
                                         NetInfoCase{"PadWithoutANet", 3000, 1000, "Unconnected"},
                                         NetInfoCase{"TraceWithoutANet", 4500, 0, "before"},
                                         NetInfoCase{"NothingThere", -3000, -3000, "before"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NetInformation, NamedByEitherBit) {
    TraceSession s;
    s.component("R1", {{0, 0}}, 500, 500, false);
    s.net("CLK", 8, {{500, 500}});
    NetInfo(s.shell(), 500, 500, 20);
    EXPECT_EQ(s.messageLine(), "In - CLK NAMED");
}

}  // namespace
}  // namespace aw
