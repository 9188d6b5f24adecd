#include "data/key_table.h"

const uint8_t KeyTable[KeyTableSize] = {
    38, 40, 37, 39,                                          // arrows: up, down, left, right
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105,            // keypad 0-9
    8, 13, 9, 32,                                            // backspace, enter, tab, space
    1, 2,                                                    // left and right mouse buttons
    16, 17,                                                  // shift, ctrl
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57,                  // digits 0-9
    65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77,      // A-M
    78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90,      // N-Z
    191, 186, 187, 189, 192, 219, 221, 226, 220, 188, 190, 222,  // punctuation
    106, 111, 107, 109, 110,                                 // keypad * / + - .
};
