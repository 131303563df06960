/** @file KT_Handlers_Staff.h Messages about backroom staff: diagnoses, experience bands, scout reports, hirings and firings. */
#pragma once

// Registers the staff handlers; their template actions come with the other types' actions.
void KT_Register_Staff_Handlers();
