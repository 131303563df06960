/** @file KT_Handlers_Jobs.h Manager, job and club messages: the career-opening offers, job offers, reports, match reactions and sponsor deals. */
#pragma once

#include <cstdint>

// Registers the career-opening offers 117, 120 and 123, the manager's report 41, the reactions 180, 182 and
// 202, the sponsor deal types 623 and 3291, the job offers and the club notices.
void KT_Register_Job_Handlers();

// A club's money as an offer quotes it: to the nearest step of its size (20,000,000 and up in 500,000s down to
// 500s at or below 10,000), 0 counting as 500. A debt is rounded by its size and stays a debt.
int32_t KT_Round_Quoted_Money(int32_t amount);
