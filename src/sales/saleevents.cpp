/*
 * Returns one function-local static, built at the first call and shared program-wide.
 */
#include "saleevents.h"

SaleEvents *SaleEvents::instance()
{
    static SaleEvents events;
    return &events;
}
