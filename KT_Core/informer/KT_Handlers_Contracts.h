/** @file KT_Handlers_Contracts.h Contract messages and the players' answers to renewals, transfers and loans. */
#pragma once

// Registers the contract handlers; three of them word a player's refusal by what he remembers.
void KT_Register_Contract_Handlers();
