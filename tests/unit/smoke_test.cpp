/*
 * Builds an engine and runs one sixtieth-of-a-second frame, without expectations.
 */
#include <gtest/gtest.h>
#include "platform/engine.h"
TEST(Smoke, Builds) { hd::Engine e; e.runFrame(1.0 / 60); }
