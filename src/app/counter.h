#pragma once

class TFrm_Ana_Form;

// Joins the counter's pieces to a main window: the cash drawer opens after
// each completed sale, and, when the setting is on and a second screen is
// there, the customer display follows the basket.
void attachCounter(TFrm_Ana_Form *main);

// The customer display alone: made when the setting is on and the computer
// has a second screen, once per main window.
void attachCustomerDisplay(TFrm_Ana_Form *main);
