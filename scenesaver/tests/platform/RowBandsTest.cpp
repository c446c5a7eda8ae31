#include "platform/RowBands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

// Every row is passed over exactly once, whatever the bands: a row left out
// or done twice would leave a frame of a screen-wide pass wrong.
TEST(RowBands, EveryRowOnceInEveryBandLayout) {
    struct Case {
        int rows;
        long long pixelsPerRow;
    };
    const Case cases[] = {{0, 1920}, {1, 1920},    {2, 1 << 20}, {3, 1 << 22},
                          {100, 20}, {1080, 1920}, {1081, 1921}, {613, 1091}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows of " + std::to_string(c.pixelsPerRow));
        const auto visits =
            std::make_unique<std::atomic<int>[]>(static_cast<std::size_t>(c.rows) + 1);
        std::atomic<int> outside = 0;
        ForRowBands(c.rows, c.pixelsPerRow, [&](int first, int end) {
            if (first < 0 || end > c.rows || first > end) {
                ++outside;
                return;
            }
            for (int row = first; row < end; ++row) {
                ++visits[static_cast<std::size_t>(row)];
            }
        });
        EXPECT_EQ(outside.load(), 0);
        for (int row = 0; row < c.rows; ++row) {
            ASSERT_EQ(visits[static_cast<std::size_t>(row)].load(), 1) << "row " << row;
        }
    }
}
