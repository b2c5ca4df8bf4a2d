// Scripted backend (in progress).
