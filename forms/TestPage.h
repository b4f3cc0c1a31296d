#pragma once

class FormTemplate;

// The calibration test page of a form: each data field's box outlined where the form places
// it now, labelled inside with the field's caption and short name ("Remitente · Domicilio
// (RemDomicilioT)"), and a millimetre ruler along the top and left edges of the sheet. Laid over a
// pre-printed form against the light, it shows how far each field is off.
FormTemplate testPageFor(const FormTemplate& positioned);
