export { branding, type Branding } from "./branding";
