/** @file KT_Handlers_Transfers.h The transfer market's messages: bids, moves, medicals, loans and listings. */
#pragma once

// Registers the handlers of the bids for and by the user, moves, medicals, loans and the user's listings.
void KT_Register_Transfer_Handlers();
