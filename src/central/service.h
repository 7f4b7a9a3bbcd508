#pragma once
// The central's SOAP service: its records, its interface, the client that reaches it and the
// security header that authenticates each call.

#include "central/addresses.h"
#include "central/client.h"
#include "central/iservice.h"
#include "central/records.h"
#include "central/security.h"
