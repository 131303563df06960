/** @file KT_Handlers_Fixture_Runs.h The match-day, next-fixture and run-of-results messages, and a manager's result. */
#pragma once

// Registers the match day 1670, the next league fixture 86-92, the runs 1620-1626 and the types 196, 243, 319.
void KT_Register_Fixture_Run_Handlers();
