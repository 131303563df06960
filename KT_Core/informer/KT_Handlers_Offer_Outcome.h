/** @file KT_Handlers_Offer_Outcome.h The messages of how offers and loans end, and the actions of the offer and loan messages 266 and 399. */
#pragma once

// Registers the offer, loan and board transfer money types and stores the open and accept actions of types 266
// and 399 on their templates in the handler inbox.
void KT_Register_Offer_Outcome_Handlers();
