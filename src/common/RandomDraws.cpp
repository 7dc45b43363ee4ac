#include "common/RandomDraws.h"

RandomDraws::RandomDraws(unsigned seed) {
    // The table is filled by the minimal standard generator from the seed
    // (0 counts as 1), then the first 310 numbers are thrown away.
    // The seed is taken as a signed 32-bit number, as the C library takes it.
    std::int32_t word = static_cast<std::int32_t>(seed == 0 ? 1 : seed);
    table[0] = static_cast<std::uint32_t>(word);
    for (int i = 1; i < degree; ++i) {
        // 16807 * word % (2^31 - 1) without overflowing 31 bits.
        const std::int64_t hi = word / 127773;
        const std::int64_t lo = word % 127773;
        word = static_cast<std::int32_t>(16807 * lo - 2836 * hi);
        if (word < 0) {
            word += 2147483647;
        }
        table[i] = static_cast<std::uint32_t>(word);
    }
    for (int i = 0; i < 10 * degree; ++i) {
        next();
    }
}

int RandomDraws::next() {
    table[front] += table[rear];
    const int result = static_cast<int>(table[front] >> 1);
    front = (front + 1) % degree;
    rear = (rear + 1) % degree;
    return result;
}
