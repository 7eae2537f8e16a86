#pragma once

#include "platform/http/HttpGet.h"

namespace TARN::CORE {

// The platform's HTTP client as the web service uses it.
using HttpReply = ludo::http::HttpReply;
using HttpGet = ludo::http::HttpGet;

}  // namespace TARN::CORE
