#include <sqlite3.h>
#include <curl/curl.h>
