import { z } from "zod";
import { DeviceKind, Locale } from "../model/enums";
import { Email, Password, textRange, trimmedText } from "../model/primitives";

const deviceName = trimmedText(1, 60);
// Telegram devices are signed in by the messenger link, never by these forms.
const signInDeviceKind = DeviceKind.exclude(["telegram"]);
const personName = trimmedText(1, 80);

export const SignUpRequest = z.strictObject({
  email: Email,
  password: Password,
  name: personName.optional(),
  locale: Locale.default("he"),
  deviceName,
  deviceKind: signInDeviceKind,
});

export const SignInRequest = z.strictObject({
  email: Email,
  // Older accounts may have shorter passwords, so only sign-up asks for eight characters.
  password: textRange(1, 200),
  deviceName,
  deviceKind: signInDeviceKind,
});

export const UpdateMeRequest = z.strictObject({
  name: personName.nullable().optional(),
  locale: Locale.optional(),
});

export const ForgotPasswordRequest = z.strictObject({
  email: Email,
});

export const ResetPasswordRequest = z.strictObject({
  email: Email,
  code: trimmedText(6, 20),
  password: Password,
});

export const DeleteAccountRequest = z.strictObject({
  password: textRange(1, 200),
});

export type SignUpRequest = z.input<typeof SignUpRequest>;
export type SignInRequest = z.input<typeof SignInRequest>;
export type UpdateMeRequest = z.input<typeof UpdateMeRequest>;
export type ForgotPasswordRequest = z.input<typeof ForgotPasswordRequest>;
export type ResetPasswordRequest = z.input<typeof ResetPasswordRequest>;
export type DeleteAccountRequest = z.input<typeof DeleteAccountRequest>;
