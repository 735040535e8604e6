/*
 * Checks has_render_node on made-up device folders, where empty files stand in for devices, so no
 * GPU is needed. A `card0` alone does not count.
 */
#include "core/render_node.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

using orvanne::runtime::has_render_node;
using orvanne::runtime::testing::TempDir;

TEST(RenderNode, AGpuCountsOnlyWhenItOffersARenderNode) {
    struct Case {
        std::vector<const char*> devices;
        bool expected;
    };
    const Case cases[] = {
        {{}, false},
        {{"card0"}, false},
        {{"by-path", "card0", "renderD128"}, true},
        {{"renderD129"}, true},
    };
    for (const Case& c : cases) {
        TempDir dri;
        for (const char* name : c.devices) dri.write(name, "");
        EXPECT_EQ(has_render_node(dri.path()), c.expected) << c.devices.size() << " devices";
    }
    // The folder `no-dri` is never created inside `home`, so this asks about a missing folder, not
    // an empty one.
    TempDir home;
    EXPECT_FALSE(has_render_node(home / "no-dri")) << "a machine without the folder";
}
