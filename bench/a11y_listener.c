/* a11y_listener: stands in for a screen reader on the accessibility bus. It registers for
   the events a reader listens to (objects, windows, focus), so that applications send them,
   and counts what arrives. Prints the counts per event type at SIGINT or SIGTERM.
     a11y_listener [--ready FILE]   (FILE is created once the listeners are registered) */
#include <atspi/atspi.h>
#include <glib-unix.h>
#include <stdio.h>
#include <string.h>

static GHashTable *counts;
static long total;

static void on_event(AtspiEvent *event, void *data)
{
    (void)data;
    gpointer key = (gpointer)g_intern_string(event->type);
    g_hash_table_insert(counts, key, GINT_TO_POINTER(GPOINTER_TO_INT(g_hash_table_lookup(counts, key)) + 1));
    ++total;
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

static gboolean on_signal(gpointer data)
{
    (void)data;
    atspi_event_quit();
    return G_SOURCE_REMOVE;
}

int main(int argc, char **argv)
{
    const char *ready = argc == 3 && strcmp(argv[1], "--ready") == 0 ? argv[2] : NULL;
    if (atspi_init() < 0) {
        fprintf(stderr, "a11y_listener: no accessibility bus\n");
        return 1;
    }
    counts = g_hash_table_new(g_direct_hash, g_direct_equal);
    AtspiEventListener *listener = atspi_event_listener_new(on_event, NULL, NULL);
    static const char *const kinds[] = {"object:", "window:", "focus:"};
    for (size_t i = 0; i < sizeof kinds / sizeof *kinds; ++i) {
        GError *error = NULL;
        if (!atspi_event_listener_register(listener, kinds[i], &error)) {
            fprintf(stderr, "a11y_listener: cannot listen to %s: %s\n", kinds[i], error ? error->message : "?");
            return 1;
        }
    }
    g_unix_signal_add(SIGINT, on_signal, NULL);
    g_unix_signal_add(SIGTERM, on_signal, NULL);
    if (ready) {
        FILE *file = fopen(ready, "w");
        if (file)
            fclose(file);
    }
    atspi_event_main();
    GHashTableIter iter;
    gpointer key, value;
    g_hash_table_iter_init(&iter, counts);
    while (g_hash_table_iter_next(&iter, &key, &value))
        printf("%8d  %s\n", GPOINTER_TO_INT(value), (const char *)key);
    printf("%8ld  events in all\n", total);
    g_object_unref(listener);
    return 0;
}
