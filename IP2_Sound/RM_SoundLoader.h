/** @file RM_SoundLoader.h The sound kind's loader callbacks: a reader per sound resource, samples uploaded once. */
#pragma once

class cRM_Resource;

// A reader for the resource's file: a stream keeps only the header, a sample its data in an OpenAL
// buffer. The reader is returned even when opening it raised an error; null when no reader fits the file.
void* RM_LoadSound(cRM_Resource* resource);
// Deletes the reader and clears the resource's loaded object.
void RM_UnloadSound(cRM_Resource* resource);
