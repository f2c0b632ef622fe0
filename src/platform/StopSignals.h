#pragma once
// SIGINT and SIGTERM as a readable descriptor, for programs that end on
// Ctrl+C from an event loop. The signals are blocked for the calling thread
// and the threads it starts afterwards, so call this before starting any.
// Returns -1 when that fails.
int StopSignalDescriptor();
