// Window backend (in progress).
