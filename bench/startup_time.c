/* Start-up of the window, timed on the X server's own events: the program is started
 * from here, the time until the X server maps its window (MapNotify, seen through
 * SubstructureNotify on the root window; the display must have no window manager,
 * which would map a frame of its own instead) and the time until the first frame
 * shows (the title's opening square starts as a small green one at the screen's
 * centre: the first pixel there that is not black).
 *
 *   startup_time RUNS PROGRAM [ARGS...]
 *
 * Prints one line per run and the medians. Each run's program is ended with SIGTERM
 * (the window's close, status 0). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int compare(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

/* Any pixel but black in the 48x48 square at the window's centre (the first green
 * square, 11x9 screen pixels, lies inside it at every window size). */
static int centre_drawn(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a)) return 0;
    XImage* img = XGetImage(d, w, a.width / 2 - 24, a.height / 2 - 24, 48, 48, AllPlanes, ZPixmap);
    if (img == NULL) return 0;
    int drawn = 0;
    for (int y = 0; y < 48 && !drawn; ++y)
        for (int x = 0; x < 48 && !drawn; ++x) drawn = (XGetPixel(img, x, y) & 0xFFFFFF) != 0;
    XDestroyImage(img);
    return drawn;
}

/* A failed XGetImage while the window comes and goes is no reason to stop. */
static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3 || atoi(argv[1]) < 1) {
        fprintf(stderr, "usage: %s RUNS PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const int runs = atoi(argv[1]);
    Display* d = XOpenDisplay(NULL);
    if (d == NULL) {
        fprintf(stderr, "startup_time: no display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    double* mapped = calloc((size_t)runs, sizeof *mapped);
    double* framed = calloc((size_t)runs, sizeof *framed);
    for (int r = 0; r < runs; ++r) {
        XSync(d, True);
        const double start = now_ms();
        pid_t pid = fork();
        if (pid == 0) {
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        Window w = 0;
        while (w == 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(d)) {
                mapped[r] = now_ms() - start;
                w = e.xmap.window;
            }
        }
        while (!centre_drawn(d, w) && now_ms() - start < 10000) usleep(200);
        framed[r] = now_ms() - start;   /* 10 s: nothing came */
        printf("run %d: window mapped %.1f ms, first frame %.1f ms\n", r + 1, mapped[r], framed[r]);
        kill(pid, SIGTERM);
        waitpid(pid, NULL, 0);
    }
    qsort(mapped, (size_t)runs, sizeof *mapped, compare);
    qsort(framed, (size_t)runs, sizeof *framed, compare);
    printf("median of %d runs: window mapped %.1f ms, first frame %.1f ms\n", runs, mapped[runs / 2],
           framed[runs / 2]);
    free(mapped);
    free(framed);
    XCloseDisplay(d);
    return 0;
}
