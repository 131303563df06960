/** @file KT_Handlers_Competitions.h Competition and award messages: a title decided, the manager of the month, season awards and competition notices. */
#pragma once

// Registers the title type 55 (and its one-match wording 56), the manager of the month 80 and the award and
// competition notices.
void KT_Register_Competition_Handlers();
