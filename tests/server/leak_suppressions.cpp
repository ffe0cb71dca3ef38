// The one leak the sanitizer build is told to overlook in the tests that reach PostgreSQL: libpqxx
// loses the result libpq made for a statement sent on a connection that the database has just
// closed (a stopped or restarted cluster), inside the library, before it hands the result over.
extern "C" const char* __lsan_default_suppressions() { return "leak:libpqxx-6.4.so\n"; }
