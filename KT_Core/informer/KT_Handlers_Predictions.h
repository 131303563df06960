/** @file KT_Handlers_Predictions.h League predictions: a club's place in its table against the place its strength promises. */
#pragma once

// Registers the six prediction handlers.
void KT_Register_Prediction_Handlers();
