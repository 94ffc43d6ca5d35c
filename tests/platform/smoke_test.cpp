/*
 * Builds an engine and runs one frame of a sixtieth of a second, passing as long as neither fails.
 */
#include <gtest/gtest.h>
#include "platform/engine.hpp"
TEST(Smoke, Builds) { qy::Engine e; e.Step(1.0 / 60); SUCCEED(); }
